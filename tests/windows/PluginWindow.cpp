#include "PluginWindow.h"
#include "MessagePump.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace
{
    HINSTANCE instanceOf (HWND window)
    {
        return reinterpret_cast<HINSTANCE> (GetWindowLongPtrW (window, GWLP_HINSTANCE));
    }

    /** Every descendant of a window, or every window of the desktop with none, in Windows' order. */
    std::vector<HWND> windowsUnder (HWND parent)
    {
        std::vector<HWND> found;
        const auto collect = [] (HWND window, LPARAM list) -> BOOL
        {
            reinterpret_cast<std::vector<HWND>*> (list)->push_back (window);
            return TRUE;
        };

        if (parent != nullptr)
            EnumChildWindows (parent, collect, reinterpret_cast<LPARAM> (&found));
        else
            EnumWindows (collect, reinterpret_cast<LPARAM> (&found));

        return found;
    }

    LPARAM pointParam (juce::Point<int> point)
    {
        return MAKELPARAM (point.x, point.y);
    }
} // namespace

PluginWindow::PluginWindow (const juce::Component& hostEditor)
{
    auto* peer = hostEditor.getPeer();

    if (peer == nullptr)
        return;

    // The host's own windows belong to the test program; the first that another module made is the plug-in's.
    const auto host = GetModuleHandleW (nullptr);

    for (auto* window : windowsUnder (static_cast<HWND> (peer->getNativeHandle())))
    {
        if (instanceOf (window) != host)
        {
            handle = window;
            return;
        }
    }
}

juce::Rectangle<int> PluginWindow::getLocalBounds() const
{
    RECT client {};
    GetClientRect (static_cast<HWND> (handle), &client);
    return { (int) client.right, (int) client.bottom };
}

void PluginWindow::click (juce::Point<int> point) const
{
    auto* window = static_cast<HWND> (handle);
    SendMessageW (window, WM_MOUSEMOVE, 0, pointParam (point));
    SendMessageW (window, WM_LBUTTONDOWN, MK_LBUTTON, pointParam (point));
    SendMessageW (window, WM_LBUTTONUP, 0, pointParam (point));
    pumpMessages (150);
}

void PluginWindow::movePointerAway() const
{
    // Windows tells a window the pointer left only when it next looks where the pointer is: say it now, posted,
    // so the message carries the pointer's new position as JUCE reads it.
    SetCursorPos (0, 0);
    PostMessageW (static_cast<HWND> (handle), WM_MOUSELEAVE, 0, 0);
    pumpMessages (50);
}

juce::Image PluginWindow::capture() const
{
    const auto size = getLocalBounds();
    juce::Image image (juce::Image::RGB, size.getWidth(), size.getHeight(), true);

    if (size.isEmpty())
        return image;

    auto* window = static_cast<HWND> (handle);

    // JUCE paints the repaints it collects when DXGI reports a vertical blank, and Wine 8's DXGI never does
    // (WaitForVBlank is a stub there), so under Wine the window shows only what Windows asked it to paint. Asking
    // for all of it, as uncovering the window does, shows the editor's state now.
    RedrawWindow (window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);

    auto* screen = GetDC (window);
    auto* memory = CreateCompatibleDC (screen);

    BITMAPINFO format {};
    format.bmiHeader.biSize = sizeof (format.bmiHeader);
    format.bmiHeader.biWidth = size.getWidth();
    format.bmiHeader.biHeight = -size.getHeight(); // top row first
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;

    void* bits = nullptr;
    auto* bitmap = CreateDIBSection (memory, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* previous = SelectObject (memory, bitmap);
    BitBlt (memory, 0, 0, size.getWidth(), size.getHeight(), screen, 0, 0, SRCCOPY);
    GdiFlush();

    // A 32-bit DIB holds each pixel as 0x00RRGGBB, JUCE's ARGB order without the alpha.
    const auto* pixels = static_cast<const juce::uint32*> (bits);

    for (int y = 0; y < size.getHeight(); ++y)
        for (int x = 0; x < size.getWidth(); ++x)
            image.setPixelAt (x, y, juce::Colour (0xff000000 | pixels[y * size.getWidth() + x]));

    SelectObject (memory, previous);
    DeleteObject (bitmap);
    DeleteDC (memory);
    ReleaseDC (window, screen);
    return image;
}

int countWindowsOfModule (const juce::String& moduleFileName)
{
    const auto module = GetModuleHandleW (moduleFileName.toWideCharPointer());

    if (module == nullptr)
        return 0;

    int count = 0;

    const auto isTheModules = [module] (HWND window)
    {
        DWORD process = 0;
        GetWindowThreadProcessId (window, &process);
        return process == GetCurrentProcessId() && instanceOf (window) == module ? 1 : 0;
    };

    for (auto* topLevel : windowsUnder (nullptr))
    {
        count += isTheModules (topLevel);

        for (auto* child : windowsUnder (topLevel))
            count += isTheModules (child);
    }

    return count;
}
