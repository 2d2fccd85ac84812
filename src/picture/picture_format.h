// The picture formats this program knows, as the bytes tell them (never the file name).
// Each has one entry in the format table (format_table.h), which says what is known of it.
// The order here is the order in which formats are named to people: in the message for a
// file of no known format, in the file dialog's list and in the MIME types asked of the
// clipboard (PNG first). The table itself is in the order the formats are recognised.
#pragma once

enum class PictureFormat { Unknown, Png, Jpeg, Gif, Bmp, Tiff, Pnm, Tga, Pcx, Ico, Cur, Ani, Iff, Xpm, Webp, Avif, Heic, Svg };
