#pragma once

#include <memory>

class QThreadPool;

// Start-up and shut-down of the tone-adjustment kit. Between the two it holds
// the kit's host: the worker threads that share the rows of each adjusted
// image, apart from the threads that other work keeps busy.
class IslEMacGlue {
public:
    IslEMacGlue() = delete;

    // Empties the kit's cache folder ("VM" of the user root, created anew;
    // errors are ignored) and starts the host, replacing an earlier one.
    static void Initialize();
    // Releases the host; adjustments still running finish on it first.
    static void Finalize();

    // The host between Initialize and Finalize, none outside.
    static std::shared_ptr<QThreadPool> host();
};
