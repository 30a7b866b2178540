// A library the crash tests load only after the crash handler is installed,
// as the GL driver is: its functions must still have names in a report.
extern "C" {

__attribute__((noinline, visibility("default"))) int LateModuleFunction(int x)
{ // late-marker
    asm volatile("" : "+r"(x));
    return x * 5 + 2;
}

__attribute__((noinline, visibility("default"))) int LateModuleNullWrite(volatile int* target)
{
    *target = 7; // crash-line: late-module
    return 1;
}
}
