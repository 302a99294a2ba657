#pragma once

#include <utility>

namespace platform {

// The way a lower folder takes a value from code above it (a factory, a
// runner, a struct of answers): the hook is a type that derives from
// HookSlot<Itself, Value>, the higher layer or a test installs a value, callers
// read instance() and treat an empty value as "nothing installed". It is
// ServiceSlot's shape for values the slot holds itself.
//
//   struct RunnerHook : platform::HookSlot<RunnerHook, Runner> {};
//   RunnerHook::install(myRunner);                  // app: at start-up
//   if (const Runner& run = RunnerHook::instance()) run(dialog);
//   RunnerHook::Scoped scripted(testRunner);        // tests: restores on exit
//
// Hooks are installed and read on the main thread only; unlike a service
// pointer, the value cannot be swapped atomically under a reader.
template <class Hook, class Value>
class HookSlot {
public:
    static const Value& instance() { return s_installed; }
    static void install(Value value) { s_installed = std::move(value); }

    // Installs for the lifetime of the guard and puts back what was there before.
    class Scoped {
    public:
        explicit Scoped(Value value) : m_previous(std::exchange(s_installed, std::move(value))) {}
        ~Scoped() { s_installed = std::move(m_previous); }
        Scoped(const Scoped&) = delete;
        Scoped& operator=(const Scoped&) = delete;

    private:
        Value m_previous;
    };

protected:
    HookSlot() = default;
    ~HookSlot() = default;

private:
    inline static Value s_installed{};
};

} // namespace platform
