movie/CMakeFiles/kelp-orbit-movie.dir/main.cpp.o: \
 /work/wt/house/wt2/movie/main.cpp /usr/include/stdc-predef.h \
 /work/wt/house/wt2/b/layers/kelp-orbit-movie/movie/command.h \
 /work/wt/house/wt2/b/layers/kelp-orbit-movie/platform/mainguard.h
