// The host window on Windows: a plain top-level window of a class of its own; the message loop
// is the tool's, run through processEvents.
#include "host_window.h"

#include <windows.h>

#include "host_error.h"

namespace zu::host {
namespace {

constexpr wchar_t kClassName[] = L"ZuHostWindow";

LRESULT CALLBACK hostWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The class sets no background brush, so the client area is painted black here. Returning 1
    // tells Windows the background is erased.
    if (message == WM_ERASEBKGND) {
        RECT client;
        GetClientRect(hwnd, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client,
                 static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        return 1;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

std::wstring wide(const std::string& text) {
    // With -1 as the length, the count includes the terminating null. If the conversion fails,
    // size is 0, the second call writes nothing, and the result is an empty title.
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size > 0 ? size : 1), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, out.data(), size);
    // Drops the null that the conversion wrote, so the wstring holds only the title's characters.
    out.resize(out.size() - 1);
    return out;
}

// Creation and outerSize both use this style, so the frame added in outerSize matches the real
// frame. Without WS_THICKFRAME the user cannot drag the window to another size.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

class WindowsHostWindow : public HostWindow {
public:
    WindowsHostWindow(const std::string& title, int width, int height) {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = hostWindowProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        windowClass.lpszClassName = kClassName;
        // Each window registers the class again. Once it exists, the call fails and
        // CreateWindowExW uses the class already registered.
        RegisterClassExW(&windowClass);
        // width and height are the client area, where the editor opens; the window itself is made
        // larger by its frame.
        const SIZE outer = outerSize(width, height);
        window = CreateWindowExW(0, kClassName, wide(title).c_str(), kStyle, 0, 0, outer.cx,
                                 outer.cy, nullptr, nullptr, windowClass.hInstance, nullptr);
        if (!window) throw HostError("cannot create the host window");
        ShowWindow(window, SW_SHOW);
        UpdateWindow(window);
    }
    ~WindowsHostWindow() override {
        // When the user closes the window, DefWindowProcW has already destroyed it, so only a
        // window that still exists is destroyed here.
        if (IsWindow(window)) DestroyWindow(window);
    }

    void* nativeHandle() const override { return window; }

    void resize(int width, int height) override {
        const SIZE outer = outerSize(width, height);
        SetWindowPos(window, nullptr, 0, 0, outer.cx, outer.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // The host's message loop: every waiting message of the thread, the editor's included.
    bool processEvents() override {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            // WM_QUIT is returned as false at once and is not dispatched; the messages after it
            // stay queued.
            if (message.message == WM_QUIT) return false;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        // Closing the window destroys it, so IsWindow turns false and the caller learns that the
        // user closed it.
        return IsWindow(window) != FALSE;
    }

    // The client area as drawn, read back from the window's own device context.
    RgbImage capture() override {
        RECT client;
        GetClientRect(window, &client);
        RgbImage picture{client.right, client.bottom, {}};
        if (picture.width <= 0 || picture.height <= 0) return picture;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = picture.width;
        // A negative height gives a top-down bitmap, so rows come out from the top, as RgbImage
        // stores them.
        info.bmiHeader.biHeight = -picture.height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        HDC windowDc = GetDC(window);
        HDC memory = CreateCompatibleDC(windowDc);
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!bitmap) {
            DeleteDC(memory);
            ReleaseDC(window, windowDc);
            throw HostError("cannot read the window's pixels");
        }
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, picture.width, picture.height, windowDc, 0, 0, SRCCOPY);
        // GDI may batch the BitBlt, so it is flushed before the DIB's memory is read.
        GdiFlush();
        const auto* pixels = static_cast<const std::uint32_t*>(bits);
        picture.pixels.assign(pixels,
                              pixels + static_cast<std::size_t>(picture.width) * picture.height);
        for (std::uint32_t& pixel : picture.pixels)
            pixel &= 0xFFFFFF;
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(window, windowDc);
        return picture;
    }

private:
    static SIZE outerSize(int width, int height) {
        RECT frame{0, 0, width, height};
        // The rectangle grows by caption and borders, so left and top become negative. Its width
        // and height are the outer size for the given client size.
        AdjustWindowRectEx(&frame, kStyle, FALSE, 0);
        return {frame.right - frame.left, frame.bottom - frame.top};
    }

    HWND window = nullptr;
};

} // namespace

std::unique_ptr<HostWindow> openHostWindow(const std::string& title, int width, int height) {
    return std::make_unique<WindowsHostWindow>(title, width, height);
}

} // namespace zu::host
