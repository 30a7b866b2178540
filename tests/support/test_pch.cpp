// The program that builds the test programs' precompiled header (see
// CMakeLists.txt); GoogleTest's main runs no test.
