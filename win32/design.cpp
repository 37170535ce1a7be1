#include "design.h"

#include "text.h"

#include <algorithm>

namespace design {

int scale(int pixels, int dpi) {
    return MulDiv(pixels, dpi, designDpi);
}

RECT scale(const Rect& rect, int dpi) {
    const int left = scale(rect.left, dpi);
    const int top = scale(rect.top, dpi);
    // Right and bottom edges are scaled, not the sizes, so that neighbours stay flush.
    return RECT{left, top, scale(rect.left + rect.width, dpi), scale(rect.top + rect.height, dpi)};
}

int dpiOf(HWND window) {
    // GetDpiForWindow exists from Windows 10 1607 on; looked up, so that the program still
    // starts on an older system, at the system DPI.
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (getDpiForWindow != nullptr && window != nullptr) {
        const UINT dpi = getDpiForWindow(window);
        if (dpi != 0) {
            return static_cast<int>(dpi);
        }
    }
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : designDpi;
}

namespace {

// A function of user32 that newer systems have, looked up so that the program still starts on
// an older one.
template <typename Function> Function user32(const char* name) {
    return reinterpret_cast<Function>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

} // namespace

RECT outerRect(RECT client, DWORD style, bool menu, DWORD exStyle, int dpi) {
    using AdjustFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    static const auto adjustForDpi = user32<AdjustFn>("AdjustWindowRectExForDpi");
    if (adjustForDpi == nullptr ||
        !adjustForDpi(&client, style, menu ? TRUE : FALSE, exStyle, static_cast<UINT>(dpi))) {
        AdjustWindowRectEx(&client, style, menu ? TRUE : FALSE, exStyle);
    }
    return client;
}

int systemMetric(int index, int dpi) {
    using MetricFn = int(WINAPI*)(int, UINT);
    static const auto metricForDpi = user32<MetricFn>("GetSystemMetricsForDpi");
    if (metricForDpi != nullptr) {
        return metricForDpi(index, static_cast<UINT>(dpi));
    }
    HDC screen = GetDC(nullptr);
    const int systemDpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return MulDiv(GetSystemMetrics(index), dpi, systemDpi > 0 ? systemDpi : designDpi);
}

RECT workAreaOf(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) {
        return monitor.rcWork;
    }
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

RECT besideOwner(HWND owner, SIZE size, int narrowest) {
    const RECT work = workAreaOf(owner);
    RECT main{};
    GetWindowRect(owner, &main);
    const LONG workWidth = work.right - work.left;
    const LONG workHeight = work.bottom - work.top;
    const LONG height = std::min<LONG>(size.cy, workHeight);
    const LONG roomRight = work.right - main.right;
    const LONG roomLeft = main.left - work.left;
    const bool right = roomRight >= roomLeft;
    const LONG room = right ? roomRight : roomLeft;
    const LONG width =
        std::min<LONG>(workWidth, room >= narrowest ? std::min<LONG>(size.cx, room) : size.cx);
    LONG left = right ? main.right : main.left - width;
    left = std::clamp<LONG>(left, work.left, work.right - width);
    const LONG top = std::clamp<LONG>(main.top, work.top, work.bottom - height);
    return RECT{left, top, left + width, top + height};
}

namespace {

int CALLBACK noteFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

// The outline face that stands in for a design face: on Windows "Microsoft Sans Serif" is
// the outline form of the bitmap "MS Sans Serif"; elsewhere (wine) the Liberation fonts have
// the metrics of Arial and Courier New and come closest to MS Sans Serif.
std::wstring metricTwin(const std::wstring& family) {
    if (family == L"Courier New") {
        return L"Liberation Mono";
    }
    if (family == L"MS Sans Serif" && fontInstalled(L"Microsoft Sans Serif")) {
        return L"Microsoft Sans Serif";
    }
    return L"Liberation Sans";
}

} // namespace

bool fontInstalled(const std::wstring& family) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(wanted.lfFaceName, family.c_str(), LF_FACESIZE);
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &wanted, noteFound, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

namespace {

HFONT makeFont(const std::wstring& face, int height, Weight weight, Pitch pitch) {
    const BYTE pitchAndFamily =
        pitch == Pitch::Fixed ? FIXED_PITCH | FF_MODERN : DEFAULT_PITCH | FF_SWISS;
    // A negative height asks for the character height, without the internal leading.
    return CreateFontW(-height, 0, 0, 0, weight == Weight::Bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE,
                       FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       CLEARTYPE_QUALITY, pitchAndFamily, face.c_str());
}

// Whether GDI gives the font as a bitmap face at a character height other than `height`.
bool bitmapOfOtherSize(HFONT font, int height) {
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen, &metrics);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    const bool outline = (metrics.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE)) != 0;
    const int got = static_cast<int>(metrics.tmHeight - metrics.tmInternalLeading);
    return !outline && (got < height - 1 || got > height + 1);
}

} // namespace

HFONT createFont(const std::wstring& family, int pixelHeight, int dpi, Weight weight, Pitch pitch) {
    const std::wstring twin = metricTwin(family);
    const int height = scale(pixelHeight, dpi);
    const bool haveTwin = fontInstalled(twin);
    if (!fontInstalled(family) && haveTwin) {
        return makeFont(twin, height, weight, pitch);
    }
    HFONT font = makeFont(family, height, weight, pitch);
    // "MS Sans Serif" is a bitmap face in a few sizes; where none is near the height asked
    // for (the headings, a high DPI), its outline twin draws the text at its designed size.
    if (haveTwin && bitmapOfOtherSize(font, height)) {
        DeleteObject(font);
        font = makeFont(twin, height, weight, pitch);
    }
    return font;
}

std::wstring faceOf(HFONT font) {
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, font);
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(screen, LF_FACESIZE, face);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    return face;
}

int textWidth(HFONT font, const std::wstring& text) {
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, font);
    SIZE size{};
    GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    return size.cx;
}

HFONT createFont(const workbench::design::Font& font, int pixels, int dpi) {
    return createFont(text::wide(font.family), pixels, dpi,
                      font.bold ? Weight::Bold : Weight::Normal,
                      font.fixedPitch ? Pitch::Fixed : Pitch::Any);
}

COLORREF rgb(workbench::design::Colour colour) {
    return RGB(colour.red, colour.green, colour.blue);
}

void drawOutline(HDC dc, const Rect& rect, int dpi) {
    const RECT bounds = scale(rect, dpi);
    const int pen = std::max(1, scale(1, dpi));
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    const RECT edges[] = {{bounds.left, bounds.top, bounds.right, bounds.top + pen},
                          {bounds.left, bounds.bottom - pen, bounds.right, bounds.bottom},
                          {bounds.left, bounds.top, bounds.left + pen, bounds.bottom},
                          {bounds.right - pen, bounds.top, bounds.right, bounds.bottom}};
    for (const RECT& edge : edges) {
        FillRect(dc, &edge, black);
    }
}

bool registerWindowClass(const wchar_t* name, WNDPROC procedure) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW type{};
    type.cbSize = sizeof type;
    if (GetClassInfoExW(instance, name, &type)) {
        return true;
    }
    type.cbSize = sizeof type;
    type.lpfnWndProc = procedure;
    type.hInstance = instance;
    type.hIcon = LoadIconW(instance, L"IDI_ICON1");
    type.hIconSm = type.hIcon;
    type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    type.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    type.lpszClassName = name;
    return RegisterClassExW(&type) != 0;
}

} // namespace design
