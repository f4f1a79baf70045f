// Mouse polling and the routing of clicks to whatever owns the mouse.
#pragma once

// Reads the mouse, derives the button edges, routes them, clamps and redraws the pointer.
void pollMouse();
