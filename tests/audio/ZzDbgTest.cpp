/*
 * Plays two clips in turn on their own audio sources in a headless engine, running up to 175
 * frames for each and printing the frame at which a source stops playing.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "EngineTestSupport.h"
#include "engine/audio/Synth.h"
#include "platform/Audio.h"
#include "platform/SceneObject.h"
TEST(Dbg, X) {
  engine_test::SceneFolder scenes{"First"};
  cs::Engine engine(engine_test::headlessOptions(scenes.path()));
  engine.loadSceneNow("First");
  for (const char* name : {"collision", "confetti"}) {
  auto& s = engine.graph().createRoot(name).add<cs::AudioSource>();
  s.setClip(name);
  s.play();
  for (int i = 0; i < 175; ++i) { engine.runFrame(); if (!s.isPlaying()) { printf("%s ended after %d frames (frame %lu)\n", name, i+1, engine.frameCount()); break; } }
  }
}
