# CMake generated Testfile for 
# Source directory: /work/wt/house/wt2/desktop
# Build directory: /work/wt/house/wt2/b/desktop
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
