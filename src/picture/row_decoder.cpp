/*
 * Guards a row decoder's two steps. Start reads the header once and keeps only a positive size.
 * DecodeInto runs once, after that, publishing all rows on success. A call before Start or a
 * second call fails the feed.
 */
#include "picture/row_decoder.h"

#include "common/row_feed.h"

bool RowDecoder::Start()
{
    if (m_startTried)
        return false;
    m_startTried = true;
    int width = 0;
    int height = 0;
    if (!ReadHeader(width, height) || width <= 0 || height <= 0)
        return false;
    m_width = width;
    m_height = height;
    return true;
}

bool RowDecoder::DecodeInto(unsigned char* rgb, RowFeed& feed)
{
    if (m_width > 0 && !m_used) {
        m_used = true;
        if (DecodeRows(rgb, feed)) {
            feed.Publish(m_height);
            return true;
        }
    }
    feed.Fail();
    return false;
}
