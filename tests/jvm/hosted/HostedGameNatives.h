#pragma once
// What the test libraries linked against libgame.so share; HostedGameNatives.cpp is built into
// each of them, with their JNI_OnLoad and the natives of org.qel.test.HostedGame.
#include <jni.h>

#include <vector>

class GameMainScene;

namespace probe {

inline jboolean toJava(bool b) { return b ? JNI_TRUE : JNI_FALSE; }

// A new Java float[] holding the values (null when the JVM could not make it).
jfloatArray floats(JNIEnv* env, const std::vector<float>& values);

// The tile picture scene the game holds, when it has a grid; null otherwise.
GameMainScene* heldGrid();

}  // namespace probe
