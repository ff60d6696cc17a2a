-- Ardour's headless session host (ardour7-lua), driven by real_hosts_test.sh: one phase a run.
--
--   QV_PHASE        discover | save | reopen | add-remove
--   QV_WORK         the test's folder (the session lives in QV_WORK/session)
--   QV_UNIT_MIXES   the mixes the units hold when the phase starts ("30 60"), each unit its own
--
-- Every step prints "ok   STEP: what was seen" or "FAIL STEP: what was seen, what was expected".
-- A mix is the plug-in's parameter 3 ("Mix") in the unit's steps (0..99).

local phase = os.getenv("QV_PHASE")
local work = os.getenv("QV_WORK")
local session_dir, session_name = work .. "/session", "qv-real-hosts"
local tracks = { "Pelko 1", "Pelko 2" }
local kMix = 3

local function say(text)
	print(text)
	io.stdout:flush()
end
local function ok(step, text) say(("ok   %s: %s"):format(step, text)) end
local function fail(step, text) say(("FAIL %s: %s"):format(step, text)) end

-- Polls `predicate` every 50 ms until it holds or `seconds` pass; whether it held. The host's own
-- threads and ours run meanwhile: there is nothing else to wait on from a script.
local function wait_until(seconds, predicate)
	local deadline = ARDOUR.LuaAPI.monotonic_time() + seconds * 1000000
	while not predicate() do
		if ARDOUR.LuaAPI.monotonic_time() > deadline then return false end
		ARDOUR.LuaAPI.usleep(50000)
	end
	return true
end

local function mix(proc)
	return math.floor(ARDOUR.LuaAPI.get_processor_param(proc, kMix, true) * 99 + 0.5)
end

local function unit_mixes()
	local set = {}
	for value in (os.getenv("QV_UNIT_MIXES") or ""):gmatch("%d+") do set[tonumber(value)] = true end
	return set
end

local function shell(command)
	local pipe = io.popen(command)
	local text = pipe:read("*a")
	pipe:close()
	return text
end

local function start_engine()
	AudioEngine:set_backend("JACK", "", "")
end

local function add_instance(route, step)
	local proc = ARDOUR.LuaAPI.new_plugin(Session, "Norvane Pelko", ARDOUR.PluginType.LXVST, "")
	if proc:isnil() then
		fail(step, "Ardour made no \"Norvane Pelko\" (its scan did not take APelko.so)")
		return nil
	end
	route:add_processor_by_index(proc, 0, nil, true)
	return proc
end

local function new_track(name)
	return Session:new_audio_track(2, 2, nil, 1, name, ARDOUR.PresentationInfo.max_order,
		ARDOUR.TrackMode.Normal, true):front()
end

-- The instances' mixes as "Pelko 1=30 Pelko 2=60".
local function describe(procs)
	local parts = {}
	for i, proc in ipairs(procs) do parts[#parts + 1] = ("%s=%d"):format(tracks[i], mix(proc)) end
	return table.concat(parts, " ")
end

-- Each instance holds the mix of a unit of its own.
local function each_on_its_own_unit(procs)
	local units, seen = unit_mixes(), {}
	for _, proc in ipairs(procs) do
		local m = mix(proc)
		if not units[m] or seen[m] then return false end
		seen[m] = true
	end
	return true
end

local phases = {}

-- A session makes Ardour look through its plug-in folders (what it found is in its scan log).
function phases.discover()
	start_engine()
	if not create_session(session_dir, session_name, 48000) then
		fail("discover", "Ardour could not make a session")
		return
	end
	ok("discover", "session made")
	close_session()
end

-- Two instances on two tracks, each driving a unit of its own; the session is saved.
function phases.save()
	start_engine()
	if not create_session(session_dir, session_name, 48000) then
		fail("save", "Ardour could not make a session")
		return
	end
	local procs = {}
	for i, name in ipairs(tracks) do
		procs[i] = add_instance(new_track(name), "save: instances")
		if not procs[i] then close_session() return end
	end
	if wait_until(30, function() return each_on_its_own_unit(procs) end) then
		ok("save: each instance drives a unit", describe(procs))
	else
		fail("save: each instance drives a unit", ("after 30 s the mixes are %s; expected one of each unit's (%s)")
			:format(describe(procs), os.getenv("QV_UNIT_MIXES")))
	end
	local saved = io.open(work .. "/saved-mixes", "w")
	for i, name in ipairs(tracks) do saved:write(("%s\t%d\n"):format(name, mix(procs[i]))) end
	saved:close()
	Session:save_state("", false, false, false)
	ok("save: session saved", describe(procs))
	close_session()
end

-- The saved session again, the units changed meanwhile: the instances take the session's values
-- and send them to their units (the test checks the units while the session stays open).
function phases.reopen()
	local saved = {}
	for line in io.lines(work .. "/saved-mixes") do
		local name, value = line:match("^(.-)\t(%d+)$")
		saved[name] = tonumber(value)
	end
	start_engine()
	if not load_session(session_dir, session_name) then
		fail("reopen", "Ardour could not open the saved session")
		return
	end
	local procs = {}
	for i, name in ipairs(tracks) do
		local route = Session:route_by_name(name)
		local proc = route:isnil() and nil or route:nth_plugin(0)
		if not proc or proc:isnil() then
			fail("reopen: instances", name .. " came back without its plug-in")
			close_session()
			return
		end
		procs[i] = proc
	end
	local function back()
		for i, name in ipairs(tracks) do
			if mix(procs[i]) ~= saved[name] then return false end
		end
		return true
	end
	-- The test looks at the units first (they get the session's values, or keep their own), and
	-- says when it is done; by then the instances have met their units.
	say("REOPENED " .. describe(procs))
	local flag = work .. "/units-checked"
	local function flagged()
		local file = io.open(flag)
		if file then file:close() end
		return file ~= nil
	end
	if not wait_until(120, flagged) then
		fail("reopen", "the test did not say it had checked the units")
	end
	local expected = ("Pelko 1=%d Pelko 2=%d"):format(saved["Pelko 1"], saved["Pelko 2"])
	if wait_until(5, back) then
		ok("reopen: the instances hold the session's values", describe(procs))
	else
		fail("reopen: the instances hold the session's values",
			("with their units they hold %s; expected the saved %s"):format(describe(procs), expected))
	end
	close_session()
end

-- One instance, then two, added and removed: afterwards nothing of ours is left in the host
-- (threads, JACK ports, connections).
phases["add-remove"] = function()
	start_engine()
	if not create_session(session_dir, session_name, 48000) then
		fail("add-remove", "Ardour could not make a session")
		return
	end
	local stat = io.open("/proc/self/stat")
	local pid = stat:read("*n")
	stat:close()
	local function threads() return shell("cat /proc/" .. pid .. "/task/*/comm | sort") end
	local function ports() return shell("jack_lsp -c") end
	local routes = { new_track(tracks[1]), new_track(tracks[2]) }
	-- Ardour connects the new tracks on a thread of its own: take the ports once they stay put.
	local ports_before = ports()
	wait_until(20, function()
		ARDOUR.LuaAPI.usleep(500000)
		local now = ports()
		local settled = now == ports_before
		ports_before = now
		return settled
	end)
	local threads_before = threads()

	local first = add_instance(routes[1], "add-remove: one instance")
	if not first then close_session() return end
	local units = unit_mixes()
	if wait_until(30, function() return units[mix(first)] == true end) then
		ok("add-remove: one instance drives a unit", ("Pelko 1=%d"):format(mix(first)))
	else
		fail("add-remove: one instance drives a unit",
			("after 30 s its mix is %d; expected a unit's (%s)"):format(mix(first), os.getenv("QV_UNIT_MIXES")))
	end
	local second = add_instance(routes[2], "add-remove: two instances")
	if not second then close_session() return end
	local procs = { first, second }
	if wait_until(30, function() return each_on_its_own_unit(procs) end) then
		ok("add-remove: two instances drive the two units", describe(procs))
	else
		fail("add-remove: two instances drive the two units",
			("after 30 s the mixes are %s; expected one of each unit's (%s)"):format(describe(procs), os.getenv("QV_UNIT_MIXES")))
	end
	local threads_with, ports_with = threads(), ports()

	routes[1]:remove_processor(first, nil, true)
	routes[2]:remove_processor(second, nil, true)
	first, second, procs = nil, nil, nil
	collectgarbage()
	local function lines(text)
		local count = {}
		for line in text:gmatch("[^\n]+") do count[line] = (count[line] or 0) + 1 end
		return count
	end
	-- What is there now and was not before (by name, counted). The host's own threads and
	-- connections may end meanwhile: only what was added counts.
	local function extra(now, before)
		local a, b, out = lines(now), lines(before), {}
		for line, n in pairs(a) do
			if n > (b[line] or 0) then out[#out + 1] = ("%s (x%d)"):format(line, n - (b[line] or 0)) end
		end
		table.sort(out)
		return out
	end
	local function listed(out) return #out > 0 and table.concat(out, ", ") or "none" end
	-- Closing lets go of threads and JACK clients as it ends; give it a while to end.
	local gone = wait_until(20, function()
		return #extra(threads(), threads_before) == 0 and #extra(ports(), ports_before) == 0
	end)
	if gone then
		ok("add-remove: nothing of ours is left", "threads, JACK ports and connections as before")
	else
		fail("add-remove: nothing of ours is left",
			("20 s after the last instance went: threads left: %s; JACK port lines left: %s " ..
				"(with both instances the threads added were: %s; the port lines added: %s)")
				:format(listed(extra(threads(), threads_before)), listed(extra(ports(), ports_before)),
					listed(extra(threads_with, threads_before)), listed(extra(ports_with, ports_before))))
	end
	close_session()
end

local run = phases[phase]
if not run then
	fail("phase", "unknown phase " .. tostring(phase))
else
	run()
end
say("END " .. tostring(phase))
