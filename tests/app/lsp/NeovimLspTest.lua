-- zoltscript lsp under Neovim's own LSP client (0.7: vim.lsp.start_client), on a scratch copy of
-- the sample client folder: diagnostics of a brace broken by an edit, the definition of an alias
-- in another file, the same in a UTF-8 file after characters of one and two UTF-16 units (the
-- positions converted by the client itself), completion after "/gre" (an alias added to another
-- buffer, unsaved), hover on "echo", and a clean shutdown. Every wait is bounded; any failure ends Neovim with status 1
-- and a line saying what failed.
-- Run: ZOLT_EXE=... ZOLT_CLIENT=FOLDER nvim --headless -n -u NONE -i NONE -c 'luafile THIS'

local kWait = 10000 -- ms for each answer

local exe = assert(os.getenv('ZOLT_EXE'), 'ZOLT_EXE is not set')
local root = assert(os.getenv('ZOLT_CLIENT'), 'ZOLT_CLIENT is not set')

local function say(text)
  io.stdout:write(text .. '\n')
end

local published = {} -- uri -> the last publishDiagnostics params
local exit_code = nil

local function wait_for(what, condition)
  if not vim.wait(kWait, condition, 20) then
    error('timed out after ' .. kWait .. ' ms waiting for ' .. what, 0)
  end
end

local function check(condition, message)
  if not condition then error(message, 0) end
end

local function open(relative, client)
  vim.cmd('edit ' .. vim.fn.fnameescape(root .. '/' .. relative))
  local buffer = vim.api.nvim_get_current_buf()
  check(vim.lsp.buf_attach_client(buffer, client), 'cannot attach to ' .. relative)
  return buffer
end

-- The 0-based line of the buffer's first line holding text, and where text starts in it.
local function find(buffer, text)
  for index, line in ipairs(vim.api.nvim_buf_get_lines(buffer, 0, -1, false)) do
    local at = line:find(text, 1, true)
    if at then return index - 1, at - 1 end
  end
  error('no line holds ' .. text, 0)
end

-- The result of the one server's answer to a request at a place of the buffer.
local function ask(buffer, method, line, character, extra)
  local params = extra or {}
  params.textDocument = { uri = vim.uri_from_bufnr(buffer) }
  params.position = { line = line, character = character }
  local answers, err = vim.lsp.buf_request_sync(buffer, method, params, kWait)
  check(answers ~= nil, method .. ': no answer (' .. tostring(err) .. ')')
  for _, answer in pairs(answers) do
    check(answer.err == nil, method .. ': ' .. vim.inspect(answer.err))
    return answer.result
  end
  error(method .. ': no server answered', 0)
end

-- Waits until the server has published the diagnostics of the buffer's latest text: the client
-- holds changes back for a moment, and sends another buffer's pending changes only in time.
local function wait_synced(buffer, what)
  wait_for(what, function()
    local params = published[vim.uri_from_bufnr(buffer)]
    return params and params.version == vim.lsp.util.buf_versions[buffer]
  end)
end

local function diagnostics_of(buffer)
  local params = published[vim.uri_from_bufnr(buffer)]
  return params and params.diagnostics or nil
end

local function run()
  local client = vim.lsp.start_client({
    name = 'zoltscript',
    cmd = { exe, 'lsp' },
    root_dir = root,
    handlers = {
      ['textDocument/publishDiagnostics'] = function(_, result)
        published[result.uri] = result
      end,
    },
    on_exit = function(code) exit_code = code end,
  })
  check(client, 'the server did not start')

  -- Diagnostics: the "}" that closes the first handler removed, then put back.
  local greet = open('scripts/greet.ini', client)
  wait_for('the diagnostics of greet.ini', function() return diagnostics_of(greet) ~= nil end)
  check(#diagnostics_of(greet) == 0, 'greet.ini has problems as saved: ' ..
    vim.inspect(diagnostics_of(greet)))
  local close_line = find(greet, 'n5=}')
  vim.api.nvim_buf_set_lines(greet, close_line, close_line + 1, false, { 'n5=' })
  wait_for('the diagnostic of the broken brace', function()
    local found = diagnostics_of(greet)
    return found and #found > 0
  end)
  local broken = diagnostics_of(greet)[1]
  check(broken.message:find('unclosed {', 1, true), 'unexpected problem: ' .. broken.message)
  check(broken.severity == 1, 'the broken brace is no error')
  say('diagnostics: ' .. broken.message .. ' at line ' .. broken.range.start.line)
  vim.api.nvim_buf_set_lines(greet, close_line, close_line + 1, false, { 'n5=}' })
  wait_for('the diagnostics to clear', function() return #diagnostics_of(greet) == 0 end)

  -- Definition: "/count" in the popups is defined in aliases.ini.
  local popups = open('popups.ini', client)
  local call_line, call_at = find(popups, ':/count')
  local definitions = ask(popups, 'textDocument/definition', call_line, call_at + 3)
  check(definitions and #definitions == 1, 'definition of count: ' .. vim.inspect(definitions))
  local target = definitions[1]
  check(vim.endswith(target.uri, '/aliases.ini'), 'definition in ' .. target.uri)
  check(target.range.start.line == 6 and target.range.start.character == 4,
    'definition at ' .. vim.inspect(target.range))
  say('definition: ' .. target.uri .. ':' .. target.range.start.line)

  -- UTF-8: a "}" without a "{" and a call of count after e acute, zhe and an emoji, which the
  -- client counts in UTF-16 units as the server does.
  local utf8_path = root .. '/utf8.txt'
  vim.fn.writefile({ '/say echo \195\169 \208\182 \240\159\152\128 } | count' }, utf8_path)
  local utf8 = open('utf8.txt', client)
  wait_for('the diagnostics of utf8.txt', function()
    local found = diagnostics_of(utf8)
    return found and #found > 0
  end)
  local line = vim.api.nvim_buf_get_lines(utf8, 0, 1, false)[1]
  local unmatched = diagnostics_of(utf8)
  check(#unmatched == 1 and unmatched[1].message == 'unmatched }',
    'utf8.txt: ' .. vim.inspect(unmatched))
  local brace_at = vim.str_byteindex(line, unmatched[1].range.start.character, true)
  check(line:sub(brace_at + 1, brace_at + 1) == '}',
    'the unmatched } points at ' .. line:sub(brace_at + 1))
  local _, count_at = vim.str_utfindex(line, line:find('count', 1, true) + 1)
  local utf8_definitions = ask(utf8, 'textDocument/definition', 0, count_at)
  check(utf8_definitions and #utf8_definitions == 1 and
    vim.endswith(utf8_definitions[1].uri, '/aliases.ini'),
    'definition of count in utf8.txt: ' .. vim.inspect(utf8_definitions))
  say('utf-8: unmatched } at character ' .. unmatched[1].range.start.character ..
    ', count defined in aliases.ini')

  -- Completion: an alias added to aliases.ini and not saved is offered in greet.ini.
  local aliases = open('aliases.ini', client)
  vim.api.nvim_buf_set_lines(aliases, -1, -1, false, { 'n17=/greet /msg $chan Hello $1' })
  wait_synced(aliases, 'the change to aliases.ini')
  vim.api.nvim_set_current_buf(greet)
  vim.api.nvim_buf_set_lines(greet, -1, -1, false, { 'n11=/gre' })
  wait_synced(greet, 'the change to greet.ini')
  local typed = vim.api.nvim_buf_line_count(greet) - 1
  local completion = ask(greet, 'textDocument/completion', typed, #'n11=/gre')
  local items = completion and (completion.items or completion) or {}
  check(#items > 0 and items[1].label == '/greet', 'completion after /gre: ' ..
    vim.inspect(items))
  check(items[1].textEdit.range.start.character == 4, 'completion replaces ' ..
    vim.inspect(items[1].textEdit.range))
  say('completion: ' .. items[1].label .. ' (' .. items[1].detail .. ')')

  -- Hover: the help topic of echo.
  local echo_line, echo_at = find(aliases, 'n7=echo')
  local hover = ask(aliases, 'textDocument/hover', echo_line, echo_at + 5)
  check(hover and hover.contents and hover.contents.kind == 'markdown',
    'hover on echo: ' .. vim.inspect(hover))
  check(hover.contents.value:find('/echo', 1, true), 'hover shows ' .. hover.contents.value)
  say('hover: ' .. vim.split(hover.contents.value, '\n')[1])

  -- Shutdown and exit, as the client ends a session.
  vim.lsp.stop_client(client)
  wait_for('the server to exit', function() return exit_code ~= nil end)
  check(exit_code == 0, 'the server exited with status ' .. tostring(exit_code))
  say('shutdown: exit status 0')
end

local ok, problem = pcall(run)
if ok then
  say('PASS')
  vim.cmd('qall!')
else
  say('FAIL ' .. tostring(problem))
  vim.cmd('cquit 1')
end
