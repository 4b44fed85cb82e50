/*
 * Opens the plug-in's editor as a VST3 host on Linux does: it creates a further edit controller
 * from the plug-in's factory, connects it to the running component and embeds the controller's
 * view in an X11 window. The view gets a frame, through which it finds the run loop; the run loop
 * passes file descriptor events from JUCE's event loop on to the plug-in's handlers. The frame has
 * to be set before the view is attached, and the message loop is pumped in between so that the
 * windows can follow. Teardown detaches the view first, then lets go of view, connection and
 * controller in that order.
 */
#include "KeptEditorView.h"

#include "TestHost.h"

// Without this the JUCE header would also pull in the VST3 SDK's source files, not just its
// declarations.
#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>
#include <juce_gui_extra/juce_gui_extra.h>

// Xlib's names clash with JUCE's: it comes after them.
#include "EditorWindow.h"

#include <dlfcn.h>

#include <list>
#include <unordered_map>

using namespace Steinberg;

namespace
{
    /** The host's one run loop: the plug-in's file descriptors, watched by the host's own message loop. Lives as
        long as the process, as a host's does, and counts no references. */
    class HostRunLoop final : public Linux::IRunLoop
    {
    public:
        static HostRunLoop& get()
        {
            static HostRunLoop loop;
            return loop;
        }

        tresult PLUGIN_API registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd) override
        {
            if (handler == nullptr)
                return kInvalidArgument;

            // The lookup creates an empty list for a new descriptor, so an empty list means JUCE
            // isn't watching it yet. One JUCE callback then serves all handlers of that
            // descriptor: a second handler for descriptor 9 only joins the list.
            auto& handlers = handlersByFd[fd];

            if (handlers.empty())
                juce::LinuxEventLoop::registerFdCallback (fd, [this] (int ready)
                                                          {
                                                              // A copy: a handler may register again from here.
                                                              const auto called = handlersByFd[ready];

                                                              for (auto* h : called)
                                                                  h->onFDIsSet (ready);
                                                          });

            handlers.push_back (handler);
            return kResultTrue;
        }

        tresult PLUGIN_API unregisterEventHandler (Linux::IEventHandler* handler) override
        {
            // One handler may be registered for several descriptors, so every list is searched.
            // When a list runs empty, JUCE's watch and the map entry go together; a later
            // registration relies on that to start a new watch. erase already returns the next
            // entry, so only the other branch advances.
            for (auto entry = handlersByFd.begin(); entry != handlersByFd.end();)
            {
                auto& handlers = entry->second;
                handlers.erase (std::remove (handlers.begin(), handlers.end(), handler), handlers.end());

                if (handlers.empty())
                {
                    juce::LinuxEventLoop::unregisterFdCallback (entry->first);
                    entry = handlersByFd.erase (entry);
                }
                else
                {
                    ++entry;
                }
            }

            return kResultTrue;
        }

        // The plug-in's wrapper asks for no timers.
        tresult PLUGIN_API registerTimer (Linux::ITimerHandler*, Linux::TimerInterval) override { return kNotImplemented; }
        tresult PLUGIN_API unregisterTimer (Linux::ITimerHandler*) override { return kNotImplemented; }

        tresult PLUGIN_API queryInterface (const TUID, void** obj) override
        {
            *obj = nullptr;
            return kNoInterface;
        }

        uint32 PLUGIN_API addRef() override { return 1; }
        uint32 PLUGIN_API release() override { return 1; }

    private:
        std::unordered_map<int, std::vector<Linux::IEventHandler*>> handlersByFd;
    };

    /** The host's frame around one view, which hands the view the host's run loop. */
    class HostFrame final : public IPlugFrame
    {
    public:
        explicit HostFrame (juce::Component& windowToResize) : window (windowToResize) {}

        // The window keeps its position and takes only the width and height, before the view is
        // told its new size.
        tresult PLUGIN_API resizeView (IPlugView* view, ViewRect* size) override
        {
            if (view == nullptr || size == nullptr)
                return kInvalidArgument;

            window.setSize (size->getWidth(), size->getHeight());
            return view->onSize (size);
        }

        tresult PLUGIN_API queryInterface (const TUID wanted, void** obj) override
        {
            if (FUnknownPrivate::iidEqual (wanted, Linux::IRunLoop::iid))
            {
                *obj = &HostRunLoop::get();
                return kResultTrue;
            }

            // The address is stored untyped. It fits both interfaces because HostFrame has the
            // single base IPlugFrame, which itself derives from FUnknown.
            if (FUnknownPrivate::iidEqual (wanted, IPlugFrame::iid) || FUnknownPrivate::iidEqual (wanted, FUnknown::iid))
            {
                *obj = this;
                return kResultTrue;
            }

            *obj = nullptr;
            return kNoInterface;
        }

        // The frame is a member of KeptEditorView::Parts, which alone decides how long it lives;
        // references taken by the view don't extend that.
        uint32 PLUGIN_API addRef() override { return 1; }
        uint32 PLUGIN_API release() override { return 1; }

    private:
        juce::Component& window;
    };

    /** The instance's component, as JUCE's hosting holds it. */
    Vst::IComponent* componentOf (juce::AudioPluginInstance& plugin)
    {
        // Stays null when the plug-in isn't a VST3 one. No reference is taken, so the pointer is
        // good only as long as the instance.
        struct Visitor final : juce::ExtensionsVisitor
        {
            void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
            Vst::IComponent* component = nullptr;
        } visitor;

        plugin.getExtensions (visitor);
        return visitor.component;
    }

    // A successful query hands the caller a reference to release, which the destructor does for
    // both connection points. A null object gives null.
    template <typename Interface>
    Interface* query (FUnknown* object)
    {
        void* found = nullptr;
        return object != nullptr && object->queryInterface (Interface::iid, &found) == kResultTrue
                   ? static_cast<Interface*> (found)
                   : nullptr;
    }
} // namespace

// What open() has reached so far; a null pointer marks a step that never happened. The window is
// declared first because the frame refers to it and the embedded component is its child, so both
// are destroyed before it.
struct KeptEditorView::Parts
{
    juce::Component window;
    juce::XEmbedComponent embedded { false, false };
    HostFrame frame { window };
    Vst::IEditController* controller = nullptr;
    Vst::IConnectionPoint* controllerPoint = nullptr;
    Vst::IConnectionPoint* componentPoint = nullptr;
    IPlugView* view = nullptr;
    bool attached = false;
};

// The work sits in open() because GoogleTest's ASSERT macros return from the function, which a
// constructor doesn't allow. If one of them fails, the object still exists, isOpen() is false and
// the destructor cleans up whatever was made.
KeptEditorView::KeptEditorView (juce::AudioPluginInstance& plugin) : parts (std::make_unique<Parts>())
{
    open (plugin);
}

void KeptEditorView::open (juce::AudioPluginInstance& plugin)
{
    auto* component = componentOf (plugin);
    ASSERT_NE (component, nullptr);

    // The module JUCE's hosting loaded; the factory's classes are those of the same module.
    const auto module = TestHost::bundle().getChildFile ("Contents/x86_64-linux/Sorvane.so");
    // RTLD_NOLOAD yields a handle only if the module is already in the process; it never loads a
    // second copy. The handle counts as one more reference, so the dlclose below leaves the module
    // loaded for JUCE's hosting.
    auto* library = dlopen (module.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE (library, nullptr) << dlerror();
    auto* getFactory = reinterpret_cast<IPluginFactory* (*) ()> (dlsym (library, "GetPluginFactory"));
    ASSERT_NE (getFactory, nullptr);
    auto* factory = getFactory();
    ASSERT_NE (factory, nullptr);

    TUID controllerId;
    ASSERT_EQ (component->getControllerClassId (controllerId), kResultTrue);
    // Stays null if the factory can't create the controller, which the assertion further down
    // catches.
    void* created = nullptr;
    factory->createInstance (controllerId, Vst::IEditController::iid, &created);
    factory->release();
    dlclose (library);
    parts->controller = static_cast<Vst::IEditController*> (created);
    ASSERT_NE (parts->controller, nullptr);
    parts->controller->initialize (nullptr);

    // The controller finds the instance's processor through the component; the component keeps the controller
    // JUCE's hosting gave it.
    parts->controllerPoint = query<Vst::IConnectionPoint> (parts->controller);
    parts->componentPoint = query<Vst::IConnectionPoint> (component);
    ASSERT_NE (parts->controllerPoint, nullptr);
    ASSERT_NE (parts->componentPoint, nullptr);
    parts->controllerPoint->connect (parts->componentPoint);

    parts->view = parts->controller->createView (Vst::ViewType::kEditor);
    ASSERT_NE (parts->view, nullptr);
    ASSERT_EQ (parts->view->isPlatformTypeSupported (kPlatformTypeX11EmbedWindowID), kResultTrue);

    ViewRect size;
    parts->view->getSize (&size);
    // The window takes the size the view reports, before attaching, and the embedding area fills
    // it completely.
    parts->window.setBounds (160, 120, size.getWidth(), size.getHeight());
    parts->embedded.setBounds (parts->window.getLocalBounds());
    parts->window.addAndMakeVisible (parts->embedded);

    // Both JUCE libraries of the process have opened the display by now and installed their handlers.
    juce::Desktop::getInstance().getDisplays();
    // Xlib holds a single error handler and the latest call wins, so setting it any earlier would
    // let those libraries replace it.
    XSetErrorHandler (ignoreXError);
    parts->window.addToDesktop (0);
    parts->window.setVisible (true);
    pumpMessages (100);

    parts->view->setFrame (&parts->frame);
    // VST3 passes the parent as a pointer, but for X11 its value is the window ID itself, not the
    // address of one.
    const auto parent = (void*) (juce::pointer_sized_int) parts->embedded.getHostWindowID();
    parts->attached = parts->view->attached (parent, kPlatformTypeX11EmbedWindowID) == kResultTrue;
    pumpMessages (500);
}

// Works after a partly failed open() as well, since each step checks its pointer. The view drops
// the frame while the frame still exists, the two points are disconnected before either is
// released, and the controller is terminated before its last reference goes.
KeptEditorView::~KeptEditorView()
{
    close();

    if (parts->view != nullptr)
    {
        parts->view->setFrame (nullptr);
        parts->view->release();
    }

    if (parts->controllerPoint != nullptr && parts->componentPoint != nullptr)
        parts->controllerPoint->disconnect (parts->componentPoint);

    if (parts->componentPoint != nullptr)
        parts->componentPoint->release();

    if (parts->controllerPoint != nullptr)
        parts->controllerPoint->release();

    if (parts->controller != nullptr)
    {
        parts->controller->terminate();
        parts->controller->release();
    }
}

// True from a successful attach until close().
bool KeptEditorView::isOpen() const noexcept
{
    return parts->attached;
}

// Turns a point of the editor's design into screen coordinates for the window's current size. Both
// axes use the scale of the width: at half the design width, (100, 40) becomes (50, 20), and with
// the window still at (160, 120) the result is (210, 160). The window is raised first, without
// asking for the focus, and the pumping gives that time to happen.
juce::Point<int> KeptEditorView::designPoint (int x, int y) const
{
    parts->window.toFront (false);
    pumpMessages (50);

    const auto scale = (float) parts->window.getWidth() / (float) editorDesignWidth;
    return parts->window.localPointToGlobal (juce::Point<float> ((float) x * scale, (float) y * scale)).roundToInt();
}

// May be called more than once: the destructor calls it again, and then it does nothing. The view
// is removed while its parent window still exists and is only then hidden; view and controller
// stay alive until the destructor.
void KeptEditorView::close()
{
    if (! parts->attached)
        return;

    parts->view->removed();
    parts->attached = false;
    parts->window.setVisible (false);
    pumpMessages (50);
}
