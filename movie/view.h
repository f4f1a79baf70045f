// The views a movie passes through, as the renderer's views with their decimals: read from
// every kind of file a view comes in, or from the one line that --plan prints.
#pragma once

#include <optional>
#include <string>

#include "render/view.h"

// The program's start-up view.
RenderView startUpView();
// The view one line of text gives: "centre=X,Y zoom=Z limit=N [julia=X,Y] [formula=NAME]
// [rotate=DEGREES] [stretch=A,ANGLE]", as --plan prints it; nullopt and the reason otherwise.
std::optional<RenderView> viewOfLine(const std::string& line, std::string& reason);
// The one-line form of a view, every decimal as it is, as viewOfLine reads it.
std::string lineOfView(const RenderView& view);
// The view a view file (.toml), a picture that carries its view (.png), a parameter file
// (.SET) or a one-line view (any text with '=' and no '/') holds; nullopt and the reason.
std::optional<RenderView> readMovieView(const std::string& source, std::string& reason);
