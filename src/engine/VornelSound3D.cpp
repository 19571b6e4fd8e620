// Sound effects on audio paths: loading on first play, path choice, volume, stop and unload.
#include "engine/VornelSound3D.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/Clock.h"
#include "platform/Paths.h"

namespace engine {

namespace {
// A path that started a sound this recently counts as busy even if the sound is very short.
constexpr std::uint32_t kBusyMs = 250;
// Path buffers run at the performance's rate; a path frequency is relative to it.
constexpr double kPathRate = 22050.0;
}  // namespace

// --- audio paths -----------------------------------------------------------------------------

void TAudioPathListItem::SetFrequency(int f) {
  f = std::max(f, 0);
  if (f == frequency_) return;
  frequency_ = f;
  // The mixer takes a ratio to the path rate: 44100 gives 2.0, and 0 stands for the unchanged
  // rate, 1.0.
  if (Created()) owner_.Mixer().SetPathRate(mixerPath_, f == 0 ? 1.0 : f / kPathRate);
}

void TAudioPathListItem::SetVolume(int v) {
  v = std::clamp(v, 0, 100);
  // Percent becomes hundredths of a decibel below full level: 100 gives 0, 80 gives -2000 (20 dB
  // down) and 0 gives -10000.
  volume_ = v * 100 - 10000;
  ApplyGain();
}

void TAudioPathListItem::ApplyGain() {
  if (!Created()) return;
  // The path's own level and the player's effects volume are multiplied here, so this must run
  // again whenever either changes. SetVolume and SetEffectsVolume both do that.
  owner_.Mixer().SetPathGain(mixerPath_, platform::GainFromHundredthsDb(volume_) *
                                             TVornelSound3D::VolumeFactor(owner_.EffectsVolume()));
}

void TAudioPathListItem::SetPosition(float x, float y, float z) {
  // Only 3D paths would place a sound in space; the game's one path is stereo.
  positionX_ = x;
  positionY_ = y;
  positionZ_ = z;
}

void TAudioPathListItem::Create() {
  if (Created()) return;
  mixerPath_ = owner_.Mixer().CreatePath();
  // A volume set before the mixer path existed was only stored, so it is applied now.
  ApplyGain();
}

TAudioPathListItem* TAudioPathListCollection::Add() {
  items_.push_back(std::make_unique<TAudioPathListItem>(owner_));
  return items_.back().get();
}

void TAudioPathListCollection::Clear() {
  for (const auto& path : items_) {
    // Sounds still running on the path are stopped first, while its mixer number is still known.
    if (path->Created()) owner_.Mixer().StopPath(path->MixerPath());
  }
  items_.clear();
}

// --- sounds ----------------------------------------------------------------------------------

TSoundListItem::~TSoundListItem() {
  // Paths hold plain pointers to sounds, so each one naming this sound is cleared before the
  // object goes. The path list must therefore outlive the sounds, which is why the component's
  // destructor clears sounds before paths.
  for (int i = 0; i < owner_.AudioPathList().Count(); ++i) {
    TAudioPathListItem* path = owner_.AudioPathList().Items(i);
    if (path->CurrentSound == this) path->CurrentSound = nullptr;
  }
  owner_.Unload(this);
}

void TSoundListItem::ApplyRepeats() {
  if (loop_) {
    // A repeat value of -1 means endless, and looping wins over whatever count is stored.
    repeats_ = -1;
  } else if (repeatCount_ == 0xFFFFFFFFu) {
    repeats_ = -1;  // the "repeat forever" count
  } else {
    // The cap keeps the cast from turning negative: a count of 3000000000 becomes 2147483647 and
    // is not mistaken for endless.
    repeats_ = static_cast<int>(std::min<std::uint32_t>(repeatCount_, INT_MAX));
  }
}

void TSoundListItem::SetLoop(bool value) {
  loop_ = value;
  if (loaded_) ApplyRepeats();
}

void TSoundListItem::SetRepeatCount(std::uint32_t value) {
  repeatCount_ = value;
  // While looping, the count is only stored. It comes into force when SetLoop(false) works out the
  // repeats again, and for a sound not yet loaded Load does so.
  if (loaded_ && !loop_) ApplyRepeats();
}

TSoundListItem* TSoundListCollection::Add() {
  items_.push_back(std::make_unique<TSoundListItem>(owner_));
  return items_.back().get();
}

void TSoundListCollection::Delete(int index) {
  if (index >= 0 && index < Count()) items_.erase(items_.begin() + index);
}

void TSoundListCollection::Clear() {
  while (!items_.empty()) items_.pop_back();
}

// --- the component ---------------------------------------------------------------------------

TVornelSound3D::TVornelSound3D() : TVornelSound3D(platform::OpenAudioOutput()) {}

TVornelSound3D::TVornelSound3D(std::unique_ptr<platform::AudioOutput> output)
    : output_(std::move(output)) {}

TVornelSound3D::~TVornelSound3D() {
  // Modules first: their threads write into the mixer's streams.
  modules_.Clear();
  sounds_.Clear();
  paths_.Clear();
}

void TVornelSound3D::SetBusLevels(int effects, int music) {
  effectsLevel_ = effects;
  musicLevel_ = music;
  // Levels are hundredths of a decibel, turned into a linear factor: 0 gives 1.0 and -2000 gives
  // 0.1.
  const auto gain = [](int level) { return static_cast<float>(std::pow(10.0, level / 2000.0)); };
  Mixer().SetEffectsGain(gain(effects));
  Mixer().SetMusicGain(gain(music));
}

void TVornelSound3D::LoadFormSettings() {
  SetBusLevels(kEffectsLevel, kMusicLevel);
  paths_.Clear();
  sounds_.Clear();
  modules_.Clear();

  TAudioPathListItem* path = paths_.Add();
  path->Name = "path";
  path->AudioPathType = aptStereo;
  // A path outside the pool is passed over by the search in ChoosePath, so sounds reach this one
  // only through appUseIndex.
  path->Pool = false;
  path->Channels = 32;
  path->SetFrequency(22050);

  struct SoundEntry {
    const char* name;
    const char* file;
    int volume;
  };
  static const SoundEntry kSounds[] = {
      {"check", "Sounds\\BULLET06.wav", 80},
      {"shot", "Sounds\\fly_fire.wav", 100},
      {"bombexp", "Sounds\\explode1.wav", 100},
      {"miniexp", "Sounds\\explosion.wav", 100},
      {"enemyshot", "Sounds\\laser.wav", 100},
      {"stagecompl", "Sounds\\MUS_36.wav", 100},
      {"begin", "Sounds\\intro.wav", 100},
      {"takeit", "Sounds\\CLICK4.wav", 100},
      {"shot2", "Sounds\\fire.wav", 100},
      {"shot3", "Sounds\\laser_s.wav", 100},
      {"enemydeath", "Sounds\\Explosion3.wav", 100},
      {"stationdeath", "Sounds\\us_explosion1.wav", 100},
      {"check2", "Sounds\\BULLET06.wav", 80},
  };
  for (const SoundEntry& entry : kSounds) {
    // Only names and settings are entered here. The wave file is read at the first Play, so a
    // missing file shows up then and not at start-up.
    TSoundListItem* sound = sounds_.Add();
    sound->Name = entry.name;
    sound->FileName = entry.file;
    sound->Volume = entry.volume;
  }

  static const char* const kModules[][2] = {
      {"menumusic", "Sounds\\1.xm"},
      {"gamemusic", "Sounds\\2.xm"},
      {"losemusic", "Sounds\\3.xm"},
  };
  for (const auto& entry : kModules) {
    TModListItem* module = modules_.Add();
    module->Name = entry[0];
    module->FileName = entry[1];
    module->Loop = true;
  }
}

void TVornelSound3D::SetListener() {
  for (int i = 0; i < paths_.Count(); ++i) {
    TAudioPathListItem* path = paths_.Items(i);
    path->ListenerX = listenerX_;
    path->ListenerY = listenerY_;
    path->ListenerZ = listenerZ_;
  }
}

void TVornelSound3D::SetListenerPositionX(float value) {
  if (value == listenerX_) return;
  listenerX_ = value;
  SetListener();
}

void TVornelSound3D::SetListenerPositionZ(float value) {
  if (value == listenerZ_) return;
  listenerZ_ = value;
  SetListener();
}

void TVornelSound3D::CreateAudioPaths() {
  for (int i = 0; i < paths_.Count(); ++i) paths_.Items(i)->Create();
  SetListener();
}

void TVornelSound3D::Load(TSoundListItem* sound) {
  if (!sound) return;
  std::shared_ptr<const platform::Wave> wave;
  try {
    // The wave is read into a local first. If that throws, the sound keeps its earlier segment and
    // loaded state, and the caller gets a SoundError naming the file.
    wave = std::make_shared<const platform::Wave>(
        platform::LoadWavFile(platform::HostPath(sound->FileName)));
  } catch (const platform::WaveError&) {
    throw SoundError("Error loading sound: " + sound->FileName);
  }
  sound->segment_ = std::move(wave);
  // A reload keeps the tag, so Stop still reaches instances started before it.
  if (sound->tag_ == 0) sound->tag_ = Mixer().NewTag();
  sound->loaded_ = true;
  sound->ApplyRepeats();
}

void TVornelSound3D::Unload(TSoundListItem* sound) {
  if (!sound || !sound->loaded_) return;
  // Stop returns early for a sound that is not loaded, so it must run before loaded_ is cleared.
  Stop(sound);
  sound->segment_.reset();
  sound->loaded_ = false;
}

void TVornelSound3D::Stop(TSoundListItem* sound) {
  if (!sound || !sound->loaded_) return;
  // The tag belongs to the sound and not to a path, so this ends every running instance of it, on
  // whichever path it was started.
  Mixer().Stop(sound->tag_);
  for (int i = 0; i < paths_.Count(); ++i) {
    TAudioPathListItem* path = paths_.Items(i);
    if (path->CurrentSound == sound) path->CurrentSound = nullptr;
  }
}

bool TVornelSound3D::PathBusy(TAudioPathListItem& path) {
  TSoundListItem* current = path.CurrentSound;
  // The tag cannot tell which path an instance runs on, so LastPath decides. Once the sound has
  // been played on another path, this one counts as free.
  const bool busy = current && current->Loaded() && current->HasSegment() &&
                    current->LastPath == &path &&
                    (platform::Clock::Milliseconds() - path.StartTime < kBusyMs ||
                     Mixer().IsPlaying(current->SegmentTag()));
  // A finished sound is forgotten here, so asking whether a path is busy also tidies it.
  if (!busy) path.CurrentSound = nullptr;
  return busy;
}

TAudioPathListItem* TVornelSound3D::ChoosePath(TSoundListItem& sound) {
  if (sound.AudioPathPool == appUseIndex) return paths_.Items(sound.AudioPathIndex);
  const int type = sound.AudioPathPool == app3D     ? apt3D
                   : sound.AudioPathPool == appMono ? aptMono
                                                    : aptStereo;
  const int count = paths_.Count();
  if (count == 0) return nullptr;
  const int start = paths_.LastPick[type];
  TAudioPathListItem* lastBusy = nullptr;
  for (int i = 1; i <= count; ++i) {
    // The search begins just after the path picked last for this type and wraps round, which
    // spreads sounds over the pool. With 3 paths and a last pick of 2 it tries 0, 1, then 2.
    TAudioPathListItem* path = paths_.Items((start + i) % count);
    if (!path->Pool || path->AudioPathType != type) continue;
    if (!PathBusy(*path)) {
      // Kept below the count: the search order is the same, and the sum never overflows.
      paths_.LastPick[type] = (start + i % count) % count;
      return path;
    }
    lastBusy = path;
  }
  // With every fitting path busy, the last one tried is shared, so the sound is still played. The
  // result is null only when no pooled path has the wanted type.
  return lastBusy;
}

TAudioPathListItem* TVornelSound3D::Play(TSoundListItem* sound) {
  if (!sound) return nullptr;
  if (!sound->Loaded()) Load(sound);
  TAudioPathListItem* path = ChoosePath(*sound);
  if (path) {
    // Level and rate belong to the path, so they are set afresh from the sound before each start.
    path->SetVolume(sound->Volume);
    path->SetFrequency(sound->Frequency);
    path->SetPosition(sound->SoundPositionX, sound->SoundPositionY, sound->SoundPositionZ);
    // CreateAudioPaths must have run before the first Play. A path without a mixer number raises
    // an error here, before anything is started.
    if (!path->Created()) throw SoundError("Error playing sound");
    Mixer().Play(path->MixerPath(), sound->segment_, sound->tag_, sound->repeats_);
    path->CurrentSound = sound;
    path->StartTime = platform::Clock::Milliseconds();
  }
  // Also set when no path was found, so LastPath is null after a Play that made no sound.
  sound->LastPath = path;
  return path;
}

float TVornelSound3D::VolumeFactor(int percent) {
  const float share = static_cast<float>(std::clamp(percent, 0, 100)) / 100.0f;
  // Squaring makes the lower part of the slider finer: 50 percent gives a factor of 0.25 and 10
  // percent gives 0.01.
  return share * share;
}

void TVornelSound3D::SetEffectsVolume(int percent) {
  effectsVolume_ = std::clamp(percent, 0, 100);
  // The new volume is stored first because ApplyGain reads it back from the component. Paths
  // already created change at once, even in the middle of a sound.
  for (int i = 0; i < paths_.Count(); ++i) paths_.Items(i)->ApplyGain();
}

void TVornelSound3D::SetMusicVolume(int percent) {
  musicVolume_ = std::clamp(percent, 0, 100);
  for (int i = 0; i < modules_.Count(); ++i) modules_.Items(i)->ApplyVolume();
}

void TVornelSound3D::PlayModule(const std::string& name) {
  // An unknown name is ignored without an error, here and in the two methods below.
  if (TModListItem* module = modules_.Find(name)) module->Play();
}

void TVornelSound3D::StopModule(const std::string& name) {
  if (TModListItem* module = modules_.Find(name)) module->Stop();
}

void TVornelSound3D::CloseModule(const std::string& name) {
  if (TModListItem* module = modules_.Find(name)) module->Unload();
}

}  // namespace engine
