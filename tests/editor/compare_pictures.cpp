// compare_pictures A.png B.png: whether two pictures of one window show the same layout. Both
// must have the same size; each 8 x 8 block's mean colour may differ by at most 40 of 255 in
// every channel, which lets text be drawn by another renderer (other glyphs, other smoothing)
// but catches a control that is missing, moved by a few pixels or drawn in another colour.
// Prints the worst block; exits 1 when they differ, 2 when a file cannot be read.
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kBlock = 8;
constexpr double kTolerance = 40;

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

Surface load(const char* path) {
    Surface surface(cairo_image_surface_create_from_png(path), &cairo_surface_destroy);
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "compare_pictures: cannot read %s\n", path);
        std::exit(2);
    }
    cairo_surface_flush(surface.get());
    return surface;
}

std::uint32_t pixel(cairo_surface_t* surface, int x, int y) {
    const unsigned char* row =
        cairo_image_surface_get_data(surface) +
        static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

// The largest difference of one channel's mean over the block at x, y.
double blockDifference(cairo_surface_t* a, cairo_surface_t* b, int x0, int y0, int width,
                       int height) {
    double sums[3] = {0, 0, 0};
    int count = 0;
    for (int y = y0; y < std::min(y0 + kBlock, height); ++y)
        for (int x = x0; x < std::min(x0 + kBlock, width); ++x, ++count) {
            const std::uint32_t pa = pixel(a, x, y);
            const std::uint32_t pb = pixel(b, x, y);
            for (int c = 0; c < 3; ++c)
                sums[c] += static_cast<double>(static_cast<int>(pa >> (8 * c) & 0xFF) -
                                               static_cast<int>(pb >> (8 * c) & 0xFF));
        }
    double worst = 0;
    for (double sum : sums)
        worst = std::max(worst, std::abs(sum) / count);
    return worst;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: compare_pictures A.png B.png\n");
        return 2;
    }
    const Surface a = load(argv[1]);
    const Surface b = load(argv[2]);
    const int width = cairo_image_surface_get_width(a.get());
    const int height = cairo_image_surface_get_height(a.get());
    if (width != cairo_image_surface_get_width(b.get()) ||
        height != cairo_image_surface_get_height(b.get())) {
        std::printf("the sizes differ: %d x %d and %d x %d\n", width, height,
                    cairo_image_surface_get_width(b.get()),
                    cairo_image_surface_get_height(b.get()));
        return 1;
    }
    double worst = 0;
    int worstX = 0, worstY = 0, outside = 0;
    for (int y = 0; y < height; y += kBlock)
        for (int x = 0; x < width; x += kBlock) {
            const double d = blockDifference(a.get(), b.get(), x, y, width, height);
            if (d > kTolerance) ++outside;
            if (d > worst) worst = d, worstX = x, worstY = y;
        }
    std::printf(
        "%d x %d: %d blocks of %d x %d differ by more than %.0f; the most, %.1f, at %d, %d\n",
        width, height, outside, kBlock, kBlock, kTolerance, worst, worstX, worstY);
    return outside == 0 ? 0 : 1;
}
