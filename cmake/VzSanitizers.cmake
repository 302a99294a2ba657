# The sanitizer builds. VZ_SANITIZE picks one, for everything built here
# (libraries, tools, tests):
#
#   OFF      none (the default)
#   ON       AddressSanitizer (leaks included) and UndefinedBehaviorSanitizer
#   thread   ThreadSanitizer
#
# A report ends the program, so the test that caused it fails. The two cannot
# share a build: each watches memory through a shadow of its own.
set(VZ_SANITIZE OFF CACHE STRING "Sanitizers to build with: OFF, ON (address and undefined) or thread")
set_property(CACHE VZ_SANITIZE PROPERTY STRINGS OFF ON thread)

set(VZ_SANITIZE_TEST_ENVIRONMENT "")
if(VZ_SANITIZE STREQUAL "thread")
  # Qt's mutexes wait on futexes, which the sanitizer does not see; Qt's
  # headers annotate them when the including code is built with it
  # (qtsan_impl.h), and our own hand-offs to the main thread annotate the
  # queued call (platform/MainThread.cpp). Reports inside the uninstrumented
  # libraries alone are suppressed in cmake/tsan-suppressions.txt, each with
  # its reason; nothing of ours is.
  set(VZ_SANITIZE_FLAGS -fsanitize=thread -fno-omit-frame-pointer)
  # The instrumentation makes GCC 12 see uninitialised members inside
  # libstdc++'s <regex>; the normal build keeps that warning. GCC also warns
  # that it does not instrument std::atomic_thread_fence, which we never use.
  add_compile_options(${VZ_SANITIZE_FLAGS} -Wno-maybe-uninitialized -Wno-tsan)
  add_link_options(${VZ_SANITIZE_FLAGS})
  set(VZ_SANITIZE_TEST_ENVIRONMENT
    "TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:history_size=4:die_after_fork=0:suppressions=${CMAKE_SOURCE_DIR}/cmake/tsan-suppressions.txt")
elseif(VZ_SANITIZE)
  # GCC leaves the float-to-integer check out of "undefined": it is asked for
  # by name. The instrumentation makes GCC 12 see uninitialised members inside
  # libstdc++'s <regex>; the normal build keeps that warning. Null-argument
  # reports are recoverable only so that the one Qt header fault in
  # cmake/ubsan-suppressions.txt can be suppressed; halt_on_error still ends
  # the program on any other report.
  set(VZ_SANITIZE_FLAGS -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all
      -fsanitize-recover=nonnull-attribute -fno-omit-frame-pointer)
  add_compile_options(${VZ_SANITIZE_FLAGS} -Wno-maybe-uninitialized)
  add_link_options(${VZ_SANITIZE_FLAGS})
  set(VZ_SANITIZE_TEST_ENVIRONMENT
    "ASAN_OPTIONS=detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=${CMAKE_SOURCE_DIR}/cmake/ubsan-suppressions.txt")
endif()
