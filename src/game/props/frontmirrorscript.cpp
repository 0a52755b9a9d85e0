/*
 * Exposes the view object that the base sensor shows and hides.
 */
#include "game/props/frontmirrorscript.h"

#include "platform/Fields.h"

void frontmirrorscript::declare(cs::Fields& f) { f.field("frontmirror", frontmirror); }
