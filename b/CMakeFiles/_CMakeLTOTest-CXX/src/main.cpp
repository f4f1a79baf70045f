// Exits with foo's result, so both files must link.
int foo();

int main()
{
  return foo();
}
