// Where a picture goes in a band of w × h: always the band's full width, cropping a too-tall
// picture at its bottom first (up to `rogne_bas` of its height) and then at its top; only when the
// band is so wide that the picture, as large as the crop limits allow, would still be more than
// 60 px narrower, it is drawn at that size, centred, over a blurred copy that covers the band.
#pragma once

namespace tam_widgets {

struct Ajustement {
    double k = 0;          // scale factor of the picture
    double dw = 0, dh = 0; // drawn size
    double x0 = 0, y0 = 0; // top-left corner of the drawn picture (y0 ≤ 0: the top crop)
    double coupe_bas = 0;  // height cut off at the bottom
    bool etroite = false;  // narrower than the band: blurred backdrop and feathered sides
    double cw = 0, ch = 0; // size at which the backdrop copy covers the band
    double bord = 0;       // share of dw over which each side fades out
};

// The geometry of a picture of iw × ih pixels (both > 0) in a band of w × h logical pixels;
// rogne_haut + rogne_bas < 1.
Ajustement ajuster_image(double iw, double ih, int w, int h, double rogne_haut, double rogne_bas);

} // namespace tam_widgets
