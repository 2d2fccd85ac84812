// A description of the art, for those who cannot see it: in the page the art becomes one
// image to assistive technology (role="img", the description its label) and the description
// is also in the page as text; in copied text it is the last line. Without a description
// nothing changes.
#pragma once

#include <string>
#include <string_view>

// The page's bytes before the body with the art's container opened after the <body> tag:
// a <div role="img"> labelled with `description`. `start` as it is for an empty description.
std::string DescribedPageStart(std::string_view start, std::string_view description);
// The page's bytes after the body with the container closed and the description after it,
// as a paragraph, before </body>. `end` as it is for an empty description.
std::string DescribedPageEnd(std::string_view end, std::string_view description);

// `description` as one line of text: line breaks and other control characters become spaces,
// leading and trailing spaces go.
std::string DescriptionLine(std::string_view description);

// `text` (ending in a line break, as DocumentBytes writes text) with "Image description: "
// and the description added as its last line; `text` as it is for an empty description.
std::string TextWithDescription(std::string text, std::string_view description);
