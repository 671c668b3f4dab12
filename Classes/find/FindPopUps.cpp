/*
 * Holds the two pop-ups' destructors, defaulted here outside their class bodies.
 */
#include "find/FindPopUps.h"

FindPageForm::~FindPageForm() = default;

FindFinishForm::~FindFinishForm() = default;
