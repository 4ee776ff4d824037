-- One stage of the headless Ardour session test, run by ardour7-lua (see ardour_session_test.sh):
--   create  SESSION_DIR NAME   new 48 kHz session with one stereo audio track
--   process SESSION_DIR NAME   insert Veltoran, set Mode/LowsRange/AheadLow15, bounce the track, save
--   reload  SESSION_DIR NAME   load the saved session, check the restored values, bounce the track
--   preset  SESSION_DIR NAME   load the saved session, choose the factory preset "Haas15R" through
--                              Ardour's preset list, check its values, bounce the track
-- A bounce prints "BOUNCED <channel> <file>" for each channel's new source file. The stage prints
-- "STAGE <name> OK" as its last line when every check held.
io.stdout:setvbuf("no")

local stage, session_dir, session_name = arg[1], arg[2], arg[3]

local kRate = 48000
local kRegionStart = 48000        -- the imported noise sits at 1 s
local kRegionLength = 3 * kRate
local kRenderEnd = 5 * kRate      -- the bounce covers 0..5 s
local kLatency = 5473             -- reported latency at 48 kHz

-- What the process stage sets, and what the reload stage must find again (plain units).
local kSettings = { { "Mode", 3 }, { "LowsRange", 0 }, { "AheadLow15", -10 } }
-- The factory preset the preset stage chooses: Mode "Right Only" with the right channel 15 ms
-- ahead, the left one in place.
local kPreset = "Haas15R"
-- Untouched parameters that must stay at their defaults across the reload.
local kDefaults = { { "SplitBand", 0 }, { "AheadLow50", 0 }, { "HighsRange", 1 }, { "Wet", 0 }, { "Dry", -60 } }

local function fail(message)
  error(message, 0)
end

local function the_track()
  local track = nil
  local count = 0
  for route in Session:get_tracks():iter() do
    track = route:to_track()
    count = count + 1
  end
  if count ~= 1 then fail("expected one track, found " .. count) end
  return track
end

local function parameter_index(plugin, label)
  for i = 0, plugin:parameter_count() - 1 do
    if plugin:parameter_is_control(i) and plugin:parameter_is_input(i) and plugin:parameter_label(i) == label then
      return i
    end
  end
  fail("no parameter named " .. label)
end

local function check_parameters(processor, table_of_values, what)
  local plugin = processor:to_insert():plugin(0)
  for _, entry in ipairs(table_of_values) do
    local label, expected = entry[1], entry[2]
    local value, ok = ARDOUR.LuaAPI.get_processor_param(processor, parameter_index(plugin, label))
    print(string.format("%s %s = %.9g", what, label, value))
    if not ok or math.abs(value - expected) > 1e-4 then
      fail(string.format("%s: %s is %.9g, expected %g", what, label, value, expected))
    end
  end
end

local function check_plugin(processor)
  local info = processor:to_insert():plugin(0):get_info()
  print("plugin", info.name, info.path)
  if info.name ~= "Veltoran" or info.type ~= ARDOUR.PluginType.VST3 then
    fail("the track's plug-in is not the Veltoran VST3")
  end
  if not info.path:find(os.getenv("HOME") .. "/.vst3/Veltoran.vst3/", 1, true) then
    fail("Veltoran was loaded from " .. info.path .. ", not from the bundle under test")
  end
  local latency = processor:signal_latency()
  print("latency", latency)
  if latency ~= kLatency then fail("latency " .. latency .. ", expected " .. kLatency) end
end

local function check_region(track)
  local playlist = track:playlist()
  if playlist:n_regions() ~= 1 then fail("the track holds " .. playlist:n_regions() .. " regions") end
  for region in playlist:region_list():iter() do
    local position, length = region:position():samples(), region:length():samples()
    print("region", region:name(), position, length)
    if position ~= kRegionStart or length ~= kRegionLength then fail("the noise region is misplaced") end
  end
end

-- Renders the track through its processors (the plug-in included, fader and panner not) from 0 to
-- 5 s into new sources, as Ardour's "bounce with processing" does; Ardour compensates the latency.
-- Ardour 7.3's session export gives the same audio but often corrupts Ardour's heap on the way,
-- with or without any plug-in, so the test bounces instead.
local function bounce(track, name)
  local region = track:bounce_range(0, kRenderEnd, ARDOUR.InterThreadInfo(), track:main_outs(), false, name)
  if region:isnil() then fail("the bounce made no region") end
  local audio = region:to_audioregion()
  if audio:n_channels() ~= 2 or region:length():samples() ~= kRenderEnd then
    fail("the bounce has " .. audio:n_channels() .. " channels and " .. region:length():samples() .. " samples")
  end
  for channel = 0, 1 do
    print("BOUNCED " .. channel .. " " .. region:source(channel):to_filesource():path())
  end
end

local function create()
  local tracks = Session:new_audio_track(2, 2, nil, 1, "Noise", ARDOUR.PresentationInfo.max_order,
                                         ARDOUR.TrackMode.Normal, true)
  if tracks:size() ~= 1 then fail("no stereo track was created") end
end

local function process()
  local track = the_track()
  check_region(track)
  local processor = ARDOUR.LuaAPI.new_plugin(Session, "Veltoran", ARDOUR.PluginType.VST3, "")
  if processor:isnil() then fail("Ardour does not know the Veltoran VST3 (scanner cache?)") end
  if track:add_processor_by_index(processor, 0, nil, true) ~= 0 then fail("the plug-in was not inserted") end
  check_plugin(processor)
  local plugin = processor:to_insert():plugin(0)
  for _, entry in ipairs(kSettings) do
    if not ARDOUR.LuaAPI.set_processor_param(processor, parameter_index(plugin, entry[1]), entry[2]) then
      fail("Ardour refused to set " .. entry[1])
    end
  end
  -- Let the engine hand the changes to the plug-in before the bounce.
  ARDOUR.LuaAPI.wait_for_process_callback(8, 2)
  check_parameters(processor, kSettings, "set")
  bounce(track, "process")
end

local function reload()
  local track = the_track()
  check_region(track)
  local processor = track:nth_plugin(0)
  if processor:isnil() then fail("the reloaded track has no plug-in") end
  check_plugin(processor)
  check_parameters(processor, kSettings, "restored")
  check_parameters(processor, kDefaults, "restored")
  bounce(track, "reload")
end

-- A preset as a user picks it from the plug-in's preset menu: Ardour lists the factory
-- presets from the plug-in's program list and sets its program for the one chosen. The bounce
-- shows what reached the audio. Ardour's own readout of the values is not checked: it follows
-- the plug-in's request to re-read them, which goes out on a run loop, and headless Ardour runs
-- none.
local function preset()
  local track = the_track()
  local processor = track:nth_plugin(0)
  if processor:isnil() then fail("the reloaded track has no plug-in") end
  check_plugin(processor)
  local plugin = processor:to_insert():plugin(0)
  local record = plugin:preset_by_label(kPreset)
  if not record or not record.valid then fail("Ardour lists no preset " .. kPreset) end
  print("preset", record.label, record.uri)
  if not plugin:load_preset(record) then fail("Ardour did not load the preset " .. kPreset) end
  ARDOUR.LuaAPI.wait_for_process_callback(8, 2)
  bounce(track, "preset")
end

local stages = { create = create, process = process, reload = reload, preset = preset }
if not stages[stage] then fail("unknown stage " .. tostring(stage)) end

AudioEngine:set_backend("None (Dummy)", "", "")
if AudioEngine:current_backend_name() ~= "Dummy" or AudioEngine:start(false) ~= 0 then
  fail("Ardour's dummy audio backend did not start")
end

if stage == "create" then
  if not create_session(session_dir, session_name, kRate) then fail("no session was created") end
else
  if not load_session(session_dir, session_name) then fail("the session did not load") end
end
if Session:nominal_sample_rate() ~= kRate then fail("the session does not run at 48 kHz") end

stages[stage]()
if stage == "create" or stage == "process" then
  if Session:save_state("", false, false, false, false, false) ~= 0 then fail("the session was not saved") end
end

-- Lua must hold no session object once the session is gone: a track collected after
-- close_session() touches the freed session.
collectgarbage()
collectgarbage()
close_session()
print("STAGE " .. stage .. " OK")
