// Returns the constant 0x42 to main, across a file boundary.
int foo()
{
  return 0x42;
}
