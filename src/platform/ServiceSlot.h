#pragma once

#include <atomic>

namespace platform {

// The one way a lower folder reaches code above it: an abstract interface
// derives from ServiceSlot<Itself>, the higher layer installs an implementation
// at start-up, callers ask instance() and treat null as "nothing installed".
//
//   class ObjectsAlbumServices : public platform::ServiceSlot<ObjectsAlbumServices> { ... };
//   ObjectsAlbumServices::install(&album);            // app: album opened
//   if (auto* s = ObjectsAlbumServices::instance()) s->addObservedPath(p);
//   ObjectsAlbumServices::Scoped fake(&testAlbum);      // tests: restores on exit
//
// The slot never owns the object: install nullptr before destroying it.
template <class Interface>
class ServiceSlot {
public:
    static Interface* instance() { return s_installed.load(std::memory_order_acquire); }
    static void install(Interface* services) { s_installed.store(services, std::memory_order_release); }

    // Installs for the lifetime of the guard and puts back what was there before.
    class Scoped {
    public:
        explicit Scoped(Interface* services) : m_previous(instance()) { install(services); }
        ~Scoped() { install(m_previous); }
        Scoped(const Scoped&) = delete;
        Scoped& operator=(const Scoped&) = delete;

    private:
        Interface* m_previous;
    };

protected:
    ServiceSlot() = default;
    ~ServiceSlot() = default;

private:
    inline static std::atomic<Interface*> s_installed{nullptr};
};

} // namespace platform
