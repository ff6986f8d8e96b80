// Linked into every program of the sanitizer build (the test programs and the executable the
// executable-level tests start), so that each finds the same settings however it is started: by
// CTest, by hand, or as a child of a test. Variables in the environment still override them.
//
// Leaks are looked for at exit. The suppressions name only libraries beneath ours, never our own
// code (see lsan.supp). Type-mismatched deletes are not reported, because the browser engine
// deletes some of its own objects through a base of another size inside its own library; our
// code is kept free of them by -Wdelete-non-virtual-dtor, which is an error in every build.

extern "C" {

const char* __asan_default_options() {
    return "detect_leaks=1:check_initialization_order=1:new_delete_type_mismatch=0";
}

const char* __lsan_default_options() {
    return "suppressions=" TAMSEL_LSAN_SUPPRESSIONS ":print_suppressions=0";
}

const char* __ubsan_default_options() {
    return "print_stacktrace=1:halt_on_error=1";
}

} // extern "C"
