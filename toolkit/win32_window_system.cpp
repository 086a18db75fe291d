#include "win32_window_system.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "forms.h"
#include "gdi_canvas.h"
#include "sysutils.h"

namespace {

constexpr UINT kDefaultDpi = 96;
// Sent when a window moves to a monitor of another density: to top-level windows, and after
// them to their children.
constexpr UINT kDpiChanged = 0x02E0;
constexpr UINT kDpiChangedAfterParent = 0x02E3;

TShiftState shiftState(WPARAM keys) {
    TShiftState shift;
    if (keys & MK_SHIFT) shift << ssShift;
    if (keys & MK_CONTROL) shift << ssCtrl;
    if (GetKeyState(VK_MENU) < 0) shift << ssAlt;
    if (keys & MK_LBUTTON) shift << ssLeft;
    if (keys & MK_MBUTTON) shift << ssMiddle;
    if (keys & MK_RBUTTON) shift << ssRight;
    return shift;
}

TShiftState keyShiftState() {
    TShiftState shift;
    if (GetKeyState(VK_SHIFT) < 0) shift << ssShift;
    if (GetKeyState(VK_CONTROL) < 0) shift << ssCtrl;
    if (GetKeyState(VK_MENU) < 0) shift << ssAlt;
    return shift;
}

TPoint mousePoint(LPARAM lParam) {
    // Signed: while the mouse is captured it may lie left of or above the window.
    return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

bool anyButton(WPARAM keys) {
    return (keys & (MK_LBUTTON | MK_MBUTTON | MK_RBUTTON)) != 0;
}

// The module this code is linked into: the plug-in DLL, or the program.
HINSTANCE thisModule() {
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&thisModule), &module);
    return module;
}

struct Styles {
    DWORD style = 0;
    DWORD exStyle = 0;
};

Styles topLevelStyles(const TForm& form) {
    const TBorderIcons icons = form.BorderIcons();
    Styles s;
    switch (form.BorderStyle()) {
    case bsNone:
        s.style = WS_POPUP;
        break;
    case bsSingle:
        s.style = WS_OVERLAPPED | WS_CAPTION;
        break;
    case bsSizeable:
        s.style = WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME;
        break;
    case bsDialog:
        s.style = WS_POPUP | WS_CAPTION;
        s.exStyle = WS_EX_DLGMODALFRAME;
        break;
    }
    if (form.BorderStyle() != bsNone && icons.Contains(biSystemMenu)) {
        s.style |= WS_SYSMENU;
        if (form.BorderStyle() != bsDialog) {
            if (icons.Contains(biMinimize)) s.style |= WS_MINIMIZEBOX;
            if (icons.Contains(biMaximize)) s.style |= WS_MAXIMIZEBOX;
        }
    }
    return s;
}

class Win32WindowSystem;

class Win32Window : public NativeWindow {
public:
    Win32Window(Win32WindowSystem& system, TForm& form, TNativeWindow parent, TPoint position);
    ~Win32Window() override;

    void Invalidate() override {
        if (FHwnd) InvalidateRect(FHwnd, nullptr, FALSE);
    }
    TPoint ClientOrigin() const override;
    void SetClientSize(int width, int height) override;
    TNativeWindow Handle() const override { return reinterpret_cast<TNativeWindow>(FHwnd); }

    HWND Hwnd() const { return FHwnd; }
    void Attach(HWND hwnd) { FHwnd = hwnd; }
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    void Paint(HDC dc);
    void MouseDown(TMouseButton button, WPARAM keys, LPARAM lParam);
    void MouseUp(TMouseButton button, WPARAM keys, LPARAM lParam);

    Win32WindowSystem& FSystem;
    TForm& FForm;
    HWND FHwnd = nullptr;
    Styles FStyles;
};

class Win32WindowSystem : public WindowSystem {
public:
    Win32WindowSystem() : FModule(thisModule()) {
        // One class per loaded copy of the module: two plug-ins, or one loaded twice, never
        // share a window procedure.
        wchar_t name[64];
        std::swprintf(name, 64, L"ZuToolkitForm%p", static_cast<void*>(FModule));
        FClassName = name;
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = &Win32WindowSystem::WindowProc;
        windowClass.hInstance = FModule;
        windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        windowClass.lpszClassName = FClassName.c_str();
        if (!RegisterClassExW(&windowClass)) throw Exception("cannot register the window class");
    }
    // Classes that a DLL registers outlive it unless it takes them back.
    ~Win32WindowSystem() override { UnregisterClassW(FClassName.c_str(), FModule); }

    std::unique_ptr<NativeWindow> OpenWindow(TForm& form, TNativeWindow parent,
                                             TPoint position) override {
        return std::make_unique<Win32Window>(*this, form, parent, position);
    }

    // The class library's way: every other window of the thread is disabled while the form is
    // shown, and messages are handled here until the form has a result.
    void RunModal(TForm& form) override {
        HWND modal = reinterpret_cast<HWND>(form.Handle());
        std::vector<HWND> disabled = DisableOthers(modal);
        MSG message;
        while (form.ModalResult() == mrNone) {
            const BOOL got = GetMessageW(&message, nullptr, 0, 0);
            if (got == 0) {
                // The program is ending: the quit message is left for the outer loop.
                PostQuitMessage(static_cast<int>(message.wParam));
                form.SetModalResult(mrCancel);
            } else if (got < 0) {
                form.SetModalResult(mrCancel);
            } else {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
        for (HWND window : disabled)
            EnableWindow(window, TRUE);
    }

    // The host runs the message loop; what is left is to draw what is waiting to be drawn.
    void ProcessEvents() override {
        for (Win32Window* window : FWindows)
            UpdateWindow(window->Hwnd());
    }

    TSize ScreenSize() const override {
        return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }

    // The window's DPI where the system tells it per window (Windows 10 and later), else the
    // desktop's, over 96.
    double DesktopScale(TNativeWindow window) override {
        using DpiForWindow = UINT(WINAPI*)(HWND);
        UINT dpi = 0;
        if (window) {
            const FARPROC found =
                GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow");
            if (found)
                dpi = reinterpret_cast<DpiForWindow>(reinterpret_cast<void (*)()>(found))(
                    reinterpret_cast<HWND>(window));
        }
        if (dpi == 0 || dpi == kDefaultDpi) {
            HDC screen = GetDC(nullptr);
            dpi = static_cast<UINT>(GetDeviceCaps(screen, LOGPIXELSX));
            ReleaseDC(nullptr, screen);
        }
        return dpi > 0 ? static_cast<double>(dpi) / kDefaultDpi : 1.0;
    }

    bool ShowMessageBox(const std::string& text, const std::string& caption) override {
        MessageBoxW(OwnerForNewWindow(), WideText(text).c_str(), WideText(caption).c_str(), MB_OK);
        return true;
    }

    HINSTANCE Module() const { return FModule; }
    const wchar_t* ClassName() const { return FClassName.c_str(); }
    // The window that a new top-level window belongs to: the top-level window of the one
    // opened last, so that a dialog stays above the panel or dialog it came from.
    HWND OwnerForNewWindow() const {
        return FWindows.empty() ? nullptr : GetAncestor(FWindows.back()->Hwnd(), GA_ROOT);
    }
    void Add(Win32Window* window) { FWindows.push_back(window); }
    void Remove(Win32Window* window) { std::erase(FWindows, window); }

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NCCREATE) {
            // The first message: from here on the window reaches its object.
            auto* created = static_cast<Win32Window*>(
                reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
            created->Attach(hwnd);
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
        }
        auto* window = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (!window) return DefWindowProcW(hwnd, message, wParam, lParam);
        // Nothing may unwind through the system's frames into the host's message loop; the
        // toolkit's own errors are reported by the form before they get here.
        try {
            return window->HandleMessage(message, wParam, lParam);
        } catch (...) {
            return 0;
        }
    }

    struct Disabling {
        HWND modal;
        std::vector<HWND> disabled;
    };

    static BOOL CALLBACK DisableOne(HWND window, LPARAM data) {
        auto& disabling = *reinterpret_cast<Disabling*>(data);
        if (window != disabling.modal && IsWindowVisible(window) && IsWindowEnabled(window)) {
            EnableWindow(window, FALSE);
            disabling.disabled.push_back(window);
        }
        return TRUE;
    }

    static std::vector<HWND> DisableOthers(HWND modal) {
        Disabling disabling{modal, {}};
        EnumThreadWindows(GetCurrentThreadId(), &DisableOne, reinterpret_cast<LPARAM>(&disabling));
        return disabling.disabled;
    }

    HINSTANCE FModule;
    std::wstring FClassName;
    std::vector<Win32Window*> FWindows;
};

Win32Window::Win32Window(Win32WindowSystem& system, TForm& form, TNativeWindow parent,
                         TPoint position)
    : FSystem(system), FForm(form) {
    const int width = std::max(form.PixelWidth(), 1);
    const int height = std::max(form.PixelHeight(), 1);
    HWND owner = nullptr;
    int x = 0;
    int y = 0;
    int outerWidth = width;
    int outerHeight = height;
    if (parent) {
        // Inside the host's window: a borderless child filling its top-left corner.
        FStyles.style = WS_CHILD | WS_CLIPSIBLINGS;
        owner = reinterpret_cast<HWND>(parent);
    } else {
        FStyles = topLevelStyles(form);
        RECT frame{0, 0, width, height};
        AdjustWindowRectEx(&frame, FStyles.style, FALSE, FStyles.exStyle);
        outerWidth = frame.right - frame.left;
        outerHeight = frame.bottom - frame.top;
        x = position.X;
        y = position.Y;
        owner = system.OwnerForNewWindow();
    }
    const std::wstring caption = WideText(form.Caption());
    FHwnd = CreateWindowExW(FStyles.exStyle, system.ClassName(), caption.c_str(), FStyles.style, x,
                            y, outerWidth, outerHeight, owner, nullptr, system.Module(), this);
    if (!FHwnd) throw Exception("cannot create a window");
    system.Add(this);
    ShowWindow(FHwnd, parent ? SW_SHOWNA : SW_SHOW);
    UpdateWindow(FHwnd);
}

Win32Window::~Win32Window() {
    FSystem.Remove(this);
    if (FHwnd) {
        SetWindowLongPtrW(FHwnd, GWLP_USERDATA, 0);
        DestroyWindow(FHwnd);
    }
}

TPoint Win32Window::ClientOrigin() const {
    POINT origin{0, 0};
    if (FHwnd) ClientToScreen(FHwnd, &origin);
    return {origin.x, origin.y};
}

void Win32Window::SetClientSize(int width, int height) {
    if (!FHwnd || width <= 0 || height <= 0) return;
    RECT frame{0, 0, width, height};
    if (!(FStyles.style & WS_CHILD))
        AdjustWindowRectEx(&frame, FStyles.style, FALSE, FStyles.exStyle);
    SetWindowPos(FHwnd, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Invalidate();
}

// The form is drawn into a bitmap in memory first, so the window never shows half a picture.
void Win32Window::Paint(HDC dc) {
    const int width = std::max(FForm.PixelWidth(), 1);
    const int height = std::max(FForm.PixelHeight(), 1);
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    {
        GdiCanvas canvas(memory);
        FForm.PaintTo(canvas);
    }
    BitBlt(dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

void Win32Window::MouseDown(TMouseButton button, WPARAM keys, LPARAM lParam) {
    // The window keeps the mouse until the last button is up, also outside it (slider drags),
    // and takes the keys.
    SetCapture(FHwnd);
    SetFocus(FHwnd);
    FForm.HandleMouseDown(button, shiftState(keys), mousePoint(lParam));
}

void Win32Window::MouseUp(TMouseButton button, WPARAM keys, LPARAM lParam) {
    // Released before the form handles the release, which may open a modal form.
    if (!anyButton(keys) && GetCapture() == FHwnd) ReleaseCapture();
    FForm.HandleMouseUp(button, shiftState(keys), mousePoint(lParam));
}

LRESULT Win32Window::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(FHwnd, &paint);
        Paint(dc);
        EndPaint(FHwnd, &paint);
        return 0;
    }
    case WM_PRINTCLIENT:
        Paint(reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
        MouseDown(mbLeft, wParam, lParam);
        return 0;
    case WM_MBUTTONDOWN:
        MouseDown(mbMiddle, wParam, lParam);
        return 0;
    case WM_RBUTTONDOWN:
        MouseDown(mbRight, wParam, lParam);
        return 0;
    case WM_LBUTTONUP:
        MouseUp(mbLeft, wParam, lParam);
        return 0;
    case WM_MBUTTONUP:
        MouseUp(mbMiddle, wParam, lParam);
        return 0;
    case WM_RBUTTONUP:
        MouseUp(mbRight, wParam, lParam);
        return 0;
    case WM_MOUSEMOVE:
        FForm.HandleMouseMove(shiftState(wParam), mousePoint(lParam));
        return 0;
    case WM_MOUSEWHEEL: {
        POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ScreenToClient(FHwnd, &at);
        FForm.HandleMouseWheel(shiftState(GET_KEYSTATE_WPARAM(wParam)),
                               GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA, {at.x, at.y});
        return 0;
    }
    case WM_GETDLGCODE:
        // Inside a host's dialog, the panel takes Tab, the arrows and Enter itself.
        return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;
    case WM_KEYDOWN:
        FForm.HandleKeyDown(static_cast<TKey>(wParam), keyShiftState());
        return 0;
    case WM_KEYUP:
        FForm.HandleKeyUp(static_cast<TKey>(wParam), keyShiftState());
        return 0;
    case WM_CHAR:
        if (wParam >= 0x20 && wParam < 0x7F) FForm.HandleKeyPress(static_cast<char>(wParam));
        return 0;
    case WM_CLOSE:
        FForm.HandleCloseRequest();
        return 0;
    case kDpiChanged:
    case kDpiChangedAfterParent:
        if (FForm.OnScreenScaleChange) FForm.OnScreenScaleChange(FSystem.DesktopScale(Handle()));
        return 0;
    case WM_NCDESTROY:
        // Also when the host destroys its window, and ours with it, before closing the editor.
        SetWindowLongPtrW(FHwnd, GWLP_USERDATA, 0);
        FHwnd = nullptr;
        return 0;
    default:
        return DefWindowProcW(FHwnd, message, wParam, lParam);
    }
}

} // namespace

std::unique_ptr<WindowSystem> OpenWin32WindowSystem() {
    return std::make_unique<Win32WindowSystem>();
}
