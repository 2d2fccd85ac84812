// An SVG document that is small and quick to parse but that librsvg draws for most of a
// minute: a path of 5000 points with a marker at each, the marker a stroked path of 2000
// points (that names the marker again). The tests of stopped readings read it.
#pragma once

#include <string>

inline std::string EndlessSvg()
{
    std::string inner, outer;
    for (int i = 0; i < 2000; ++i)
        inner += " L" + std::to_string(i % 10) + " " + std::to_string(i % 7);
    for (int i = 0; i < 5000; ++i)
        outer += " L" + std::to_string(i % 500) + " " + std::to_string(i % 499);
    return R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="500" height="500"><marker id="m" markerWidth="10" )svg"
           R"svg(markerHeight="10"><path d="M0 0)svg" +
           inner + R"svg(" stroke="black" marker-mid="url(#m)"/></marker><path d="M0 0)svg" + outer +
           R"svg(" stroke="black" marker-mid="url(#m)"/></svg>)svg";
}
