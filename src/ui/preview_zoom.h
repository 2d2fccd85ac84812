// The steps of the preview's zoom: the page shown from a tenth of its size, to take in
// large art at a glance, to four times it, to read the marks of a small one; and the zoom
// that fits the whole art in the pane.
#pragma once

// Ascending; 1 is the page at its own size.
constexpr double kPreviewZoomSteps[] = {0.1,  0.15, 0.2, 0.25, 0.33, 0.5, 0.67, 0.8, 0.9,
                                        1.0, 1.1,  1.25, 1.5, 1.75, 2.0, 2.5, 3.0, 4.0};
constexpr double kPreviewZoomReset = 1.0;

// The zoom that shows a page of `pageWidth` x `pageHeight` CSS pixels whole in a pane of
// `paneWidth` x `paneHeight` pixels: never above the page's own size, never below the first
// step (where the marks are no longer told apart anyway). A page or pane with no size: 1.
double FitZoom(double pageWidth, double pageHeight, int paneWidth, int paneHeight);

// The first step above `zoom`, or the last step when there is none. A zoom between two
// steps (or a step read back with a little rounding) goes to the step above it.
double ZoomedIn(double zoom);
// The last step below `zoom`, or the first step when there is none.
double ZoomedOut(double zoom);
