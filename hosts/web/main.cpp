// The program in a browser page: started by site/worker.js once the stored files are in place.
#include "app/main.h"

#include "app/hostfiles.h"
#include "hosts/web/web.h"

// A page opened by a link to a view starts with that view's settings, as if its parameter
// file had been loaded: nothing is plotted until the start icon.
int main() {
  startKelpOrbit();
  HostSettings settings;
  if (startSettingsFromPage(settings)) loadSettingsAtStart(settings);
  runMainLoop();
}
