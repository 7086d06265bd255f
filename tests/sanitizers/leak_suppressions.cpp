// What the leak checker of a sanitizer build is not to report. Linked into
// every program of such a build, the tests and the programs they run alike,
// and into no other build.
//
// fontconfig, which cairo loads to find the fonts of a PDF page or a plot,
// keeps its configuration for the life of the process and drops the last
// pointer to it at the exit: allocated once, not a leak that grows, and not
// ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
