// Recording a flight: the views an explorer comes to rest at, each with its time, made into
// a movie's recipe, a shell script that runs kelp-orbit-movie through those views at those
// times (--from, --via, --to, --times), so that a flight becomes a movie:
//
//   sh FLIGHT0001.sh -o flight.mp4
//
// The views go as one-line views with every digit, turned and stretched as they were. A palette that is not built in goes by its file's name, and a
// scale fitted to a picture (autoScale) as the values it was fitted to: a movie takes one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/colouring.h"
#include "render/view.h"

struct FlightStop {
  RenderView view;
  double seconds = 0.0;  // on the recorder's caller's clock
};

class FlightRecorder {
 public:
  // The view the flight came to rest at, at that second (any clock, rising). The view it
  // rests at already (the same view again, after a change of colours) is not a new stop.
  void rest(const RenderView& view, double seconds);
  void clear() { stops_.clear(); }
  const std::vector<FlightStop>& stops() const { return stops_; }

 private:
  std::vector<FlightStop> stops_;
};

// The recipe of a flight of at least two stops, in these colours at fps frames a second:
// the script's text, each stop's time counted from the first and put on a frame (rising by
// one frame at least), the movie's size the first view's (even, as H.264 needs). False and
// the reason otherwise.
bool flightRecipe(const std::vector<FlightStop>& stops, const ColourOptions& colours, int32_t fps,
                  std::string& text, std::string& reason);

// The most numbered flights a folder holds: FLIGHT0001.sh to FLIGHT9999.sh.
constexpr int MaxNumberedFlights = 9999;
// Writes the recipe to the first free FLIGHTnnnn.sh in folder ("" the working one) through
// the atomic writer, the name claimed only when the file is complete; its path in
// nameOrReason, or else why not (one phrase).
bool writeNumberedFlight(const std::string& folder, const std::string& recipe, std::string& nameOrReason);
