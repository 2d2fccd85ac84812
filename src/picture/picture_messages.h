// The sentences of picture reading: every refusal and failure as one sentence that names
// the file (in quotes) and the problem, and the warnings for pictures that load with part
// of their data missing. Formats are named by their entry (format_entry.h).
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include <wx/string.h>

#include "picture/data_shortfall.h"
#include "picture/format_entry.h"
#include "picture/picture_header.h"
#include "picture/picture_limits.h"
#include "picture/picture_result.h"

// `name` in double quotes, as messages name a file.
wxString Quoted(const wxString& name);

// A result of `status` with `message`, for `format`.
PictureLoadResult Failure(PictureLoadStatus status, const wxString& message,
                          PictureFormat format = PictureFormat::Unknown);

// Refusals before decoding.
PictureLoadResult EmptyFileRefused(const wxString& name);
// `formatList`: the formats that are read, as the message lists them.
PictureLoadResult UnknownFormatRefused(const wxString& name, const wxString& formatList);
// A format, or a kind of picture in it (`problem`, when not empty), that is not read.
PictureLoadResult FormatRefused(const wxString& name, const PictureFormatEntry& format, const std::string& problem);
PictureLoadResult DamagedRefused(const wxString& name, const PictureFormatEntry& format, const std::string& problem);
PictureLoadResult SizeRefused(const wxString& name, const PictureFormatEntry& format, int64_t width, int64_t height,
                              int64_t formatMaxSide, const PictureLimits& limits);
PictureLoadResult DecodingBudgetRefused(const wxString& name, const PictureFormatEntry& format,
                                        const PictureHeader& header, const PictureLimits& limits);
PictureLoadResult ScansRefused(const wxString& name, const PictureFormatEntry& format, int scans,
                               const PictureLimits& limits);
// A picture that the library decoding its format refuses at one of its own limits, which
// `limit` names as the library does.
PictureLoadResult LibraryLimitRefused(const wxString& name, const PictureFormatEntry& format, const std::string& limit);
// A picture whose drawing (child_drawing.h) would take more than `bytes` of memory, or
// more than `time`.
PictureLoadResult DrawingMemoryRefused(const wxString& name, const PictureFormatEntry& format, int64_t bytes);
PictureLoadResult DrawingTimeRefused(const wxString& name, const PictureFormatEntry& format,
                                     std::chrono::milliseconds time);
// A reading whose stop was set.
PictureLoadResult ReadingStopped(const wxString& name, const PictureFormatEntry& format);
PictureLoadResult NoPixelDataRefused(const wxString& name, const PictureFormatEntry& format);

// Failures of decoding.
PictureLoadResult DecodingFailed(const wxString& name, const PictureFormatEntry& format);
PictureLoadResult OutOfMemory(const wxString& name, const PictureFormatEntry& format);

// A picture that loads with part of its pixel data missing because the file ends early.
wxString MissingDataWarning(const wxString& name, uint64_t needed, uint64_t present);
// The same from a decoder's shortfall: empty when nothing is missing; the part missing
// left without figures when the decoder cannot tell it.
wxString ShortfallWarning(const wxString& name, const DataShortfall& shortfall);
// A picture that loads with part of its pixel data undecodable although the file goes on.
wxString BrokenDataWarning(const wxString& name, uint64_t needed, uint64_t present);
