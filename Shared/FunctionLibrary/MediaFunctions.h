#pragma once

#include <QString>

namespace FunctionLibrary {

// Actions of PlayMediaFile.
inline constexpr qint32 MediaPlay = 1;
inline constexpr qint32 MediaStop = 2;
inline constexpr qint32 MediaPause = 3;

// Plays, stops or pauses a sound or video file through a working copy: to play, the source
// is first copied to the copy path when that does not exist yet (a copy refused because the
// copy is in use is passed over); then the action goes to the player of the copy path. A
// player that fails shows its own message. No result.
void PlayMediaFile(const QString& mediaFile, const QString& copyPath, qint32 action);

// Chooses the media back end; called before the first media player is made.
void ChooseMediaBackEnd();

} // namespace FunctionLibrary
