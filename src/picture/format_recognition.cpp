/*
 * Reads a header by asking each table format in order whether it recognises the bytes. The first
 * that does decides, and no later format is tried.
 */
#include "picture/format_recognition.h"

#include "picture/byte_reader.h"
#include "picture/format_table.h"

PictureHeader ReadPictureHeader(ByteSource& source)
{
    ByteReader bytes(source);
    PictureHeader header;
    // Fewer than two bytes are never offered to the formats, and the header stays as constructed.
    if (bytes.Get(0, 2)) {
        for (const PictureFormatEntry* entry : PictureFormatTable()) {
            if (!entry->recognise(bytes))
                continue;
            header.format = entry->format;
            if (entry->use == FormatUse::RefusedWhenRecognised)
                header.status = HeaderStatus::RefusedFormat;
            else
                header = entry->readHeader(bytes, header);
            break;
        }
    }
    // Marks whether the header would hold for any longer bytes that start with these.
    header.dependsOnLength = bytes.SawEnd();
    return header;
}
