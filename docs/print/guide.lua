-- Pandoc filter: the user guide's Markdown made ready for print (HTML that WeasyPrint sets
-- on pages, with guide.css).
--
--   * a table of contents, with links, after the guide's opening paragraphs;
--   * a code line too long for the page is wrapped, and each line it continues on starts
--     with a mark, so that nobody types a wrapped command as two;
--   * a short piece of inline code is kept whole on its line;
--   * a table's columns share the page by how much text their cells hold;
--   * pictures are taken from the print/ folder, drawn at three times the screen's size;
--   * a link to a heading that does not exist stops the build, so that every
--     cross-reference of the guide leads somewhere.

-- Characters of code that a line of a code block holds at the page width of A4 and Letter.
local CODE_COLUMNS = 96
-- The mark that starts a continued code line, and the blank after it.
local CONTINUED = "\u{21AA} "
-- Inline code up to this many characters never breaks across lines.
local WHOLE_CODE = 20
-- The narrowest column of a table, as a share of the page's width.
local NARROWEST_COLUMN = 0.08

local function length(text)
  return utf8.len(text) or #text
end

local function sub(text, from, to)
  local first = utf8.offset(text, from)
  local past = utf8.offset(text, to + 1) or (#text + 1)
  return text:sub(first, past - 1)
end

-- The pieces of one code line, each at most `columns` characters; a break goes after the
-- last blank of a piece where there is one in its second half.
local function wrapLine(line, columns)
  local pieces = {}
  local width = columns
  while length(line) > width do
    local cut = width
    for i = width, math.floor(width / 2), -1 do
      if sub(line, i, i) == " " then
        cut = i
        break
      end
    end
    table.insert(pieces, sub(line, 1, cut))
    line = sub(line, cut + 1, length(line))
    width = columns - length(CONTINUED)
  end
  table.insert(pieces, line)
  return pieces
end

local function escape(text)
  return (text:gsub("&", "&amp;"):gsub("<", "&lt;"):gsub(">", "&gt;"))
end

local function CodeBlock(block)
  local lines = {}
  for line in (block.text .. "\n"):gmatch("(.-)\n") do
    local pieces = wrapLine(line, CODE_COLUMNS)
    for i, piece in ipairs(pieces) do
      if i == 1 then
        table.insert(lines, escape(piece))
      else
        table.insert(lines, '<span class="continued">' .. CONTINUED .. "</span>" .. escape(piece))
      end
    end
  end
  return pandoc.RawBlock("html", "<pre><code>" .. table.concat(lines, "\n") .. "</code></pre>")
end

-- The words of a piece of code: split at blanks, but not inside brackets or quotes, so that
-- "[1 .. 2 ]", "B#(1, 2)" and "'a b'" stay one word each.
local function codeWords(text)
  local words, word, depth, quote = {}, "", 0, nil
  for _, point in utf8.codes(text) do
    local c = utf8.char(point)
    if quote then
      if c == quote then quote = nil end
    elseif c == "'" or c == '"' then
      quote = c
    elseif c == "(" or c == "[" or c == "{" then
      depth = depth + 1
    elseif (c == ")" or c == "]" or c == "}") and depth > 0 then
      depth = depth - 1
    end
    if c == " " and depth == 0 and not quote then
      if word ~= "" then table.insert(words, word) end
      word = ""
    else
      word = word .. c
    end
  end
  if word ~= "" then table.insert(words, word) end
  return words
end

-- Short code stays whole; longer code may break between its words, never inside one (not
-- after the hyphens of "--in-place", not inside "[1 .. 2 ]"), or it would run out of a
-- table's cell.
local function Code(code)
  if length(code.text) <= WHOLE_CODE then
    code.classes:insert("whole")
    return code
  end
  local words = {}
  for _, word in ipairs(codeWords(code.text)) do
    table.insert(words, '<span class="word">' .. escape(word) .. "</span>")
  end
  return pandoc.RawInline("html", "<code>" .. table.concat(words, " ") .. "</code>")
end

-- The width and height of a PNG file, from its header.
local function pngSize(path)
  local file = io.open(path, "rb")
  if not file then
    return nil
  end
  local header = file:read(24)
  file:close()
  if not header or #header < 24 or header:sub(2, 4) ~= "PNG" then
    return nil
  end
  return string.unpack(">I4I4", header, 17)
end

local pictureFolder = "."

local function Image(image)
  local printed = "print/" .. image.src
  local width = pngSize(pictureFolder .. "/" .. printed)
  if not width then
    error("guide.lua: no picture " .. printed .. " in " .. pictureFolder)
  end
  image.src = printed
  image.classes:insert("printed")
  return image
end

-- Each column gets a share of the width that grows with the square root of its cells' mean
-- length: prose columns get room, a column of short keys or numbers does not starve.
local function Table(tbl)
  local totals, counts = {}, {}
  local function count(rows)
    for _, row in ipairs(rows) do
      for i, cell in ipairs(row.cells) do
        totals[i] = (totals[i] or 0) + length(pandoc.utils.stringify(cell.contents))
        counts[i] = (counts[i] or 0) + 1
      end
    end
  end
  count(tbl.head.rows)
  for _, body in ipairs(tbl.bodies) do
    count(body.body)
  end
  local weights, sum = {}, 0
  for i = 1, #tbl.colspecs do
    weights[i] = math.sqrt(math.max(1, (totals[i] or 1) / (counts[i] or 1)))
    sum = sum + weights[i]
  end
  local shares, rest = {}, 0
  for i = 1, #tbl.colspecs do
    shares[i] = math.max(NARROWEST_COLUMN, weights[i] / sum)
    rest = rest + shares[i]
  end
  for i, column in ipairs(tbl.colspecs) do
    tbl.colspecs[i] = {column[1], shares[i] / rest}
  end
  return tbl
end

local function tableOfContents(blocks)
  local items = {}
  for _, block in ipairs(blocks) do
    if block.t == "Header" and block.level == 2 then
      local entry = pandoc.Plain({pandoc.Link(pandoc.utils.stringify(block.content),
                                              "#" .. block.identifier)})
      local subentries = {}
      table.insert(items, {entry, subentries})
    elseif block.t == "Header" and block.level == 3 and #items > 0 then
      table.insert(items[#items][2], {pandoc.Plain({pandoc.Link(
        pandoc.utils.stringify(block.content), "#" .. block.identifier)})})
    end
  end
  local list = {}
  for _, item in ipairs(items) do
    local content = {item[1]}
    if #item[2] > 0 then
      table.insert(content, pandoc.BulletList(item[2]))
    end
    table.insert(list, content)
  end
  return pandoc.Div({pandoc.Header(2, "Contents", {id = "contents", class = "unlisted"}),
                     pandoc.BulletList(list)}, {id = "toc"})
end

local function Pandoc(document)
  if document.meta.pictures then
    pictureFolder = pandoc.utils.stringify(document.meta.pictures)
  end
  local identifiers = {}
  document:walk({Header = function(header) identifiers[header.identifier] = true end})
  document:walk({Link = function(link)
    local target = link.target:match("^#(.*)")
    if target and not identifiers[target] then
      error("guide.lua: the link to #" .. target .. " leads to no heading")
    end
  end})

  -- The contents go before the first heading of the second level.
  local blocks = pandoc.List()
  local placed = false
  for _, block in ipairs(document.blocks) do
    if not placed and block.t == "Header" and block.level == 2 then
      blocks:insert(tableOfContents(document.blocks))
      placed = true
    end
    blocks:insert(block)
  end
  document.blocks = blocks
  -- Tables first: their widths are measured on the cells' text, before code turns into HTML.
  document = document:walk({Table = Table})
  return document:walk({CodeBlock = CodeBlock, Code = Code, Image = Image})
end
return {{Pandoc = Pandoc}}
