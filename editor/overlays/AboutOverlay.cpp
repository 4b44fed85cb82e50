#include "overlays/AboutOverlay.h"

AboutOverlay::AboutOverlay (std::function<void()> close) : onClose (std::move (close)) {}

AboutOverlay::~AboutOverlay() = default;
