/* A library that the tests put beside their program and load by its name alone. */
__declspec(dllexport) int FoundBeside(void) {
  return 1;
}
