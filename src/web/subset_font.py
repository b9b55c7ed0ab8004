#!/usr/bin/python3
"""Cuts the page's font down to the characters that its texts use.

    subset_font.py FONT OUTPUT TEXT...

Keeps every printable ASCII character and every other character that appears in the TEXT files
(the story files, the game's sources and the page's own files: whatever the game can show), with
the font's hinting and kerning, so that what it draws is drawn exactly as by the whole font. What a
player types beyond them falls back to the system's sans-serif. The font's licence forbids its
Reserved Font Name for a modified version, so the cut font is named Kelvarn Sans.
"""
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = 'Kelvarn Sans'


def read_text(name):
    data = open(name, 'rb').read()
    # The view shows a string as UTF-8 where it is valid UTF-8, as Latin-1 otherwise.
    try:
        return data.decode('utf-8')
    except UnicodeDecodeError:
        return data.decode('latin-1')


def main(argv):
    if len(argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    source, output, *texts = argv
    wanted = {chr(c) for c in range(0x20, 0x7f)}
    for name in texts:
        wanted |= {c for c in read_text(name) if c.isprintable()}

    options = subset.Options()
    options.name_IDs = ['*']
    options.name_languages = ['*']
    options.notdef_outline = True
    options.drop_tables += ['FFTM']
    font = TTFont(source, recalcTimestamp=False)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=''.join(sorted(wanted)))
    subsetter.subset(font)

    names = font['name']
    postscript = FAMILY.replace(' ', '') + '-Regular'
    for record in names.names:
        if record.nameID in (1, 16):
            record.string = FAMILY
        elif record.nameID == 4:
            record.string = FAMILY + ' Regular'
        elif record.nameID == 3:
            record.string = postscript + ' (a subset of ' + str(record.toUnicode()) + ')'
        elif record.nameID == 6:
            record.string = postscript
    font.save(output)
    missing = sorted(c for c in wanted if ord(c) not in font.getBestCmap())
    print(f'{output}: {len(font.getGlyphOrder())} glyphs for {len(wanted)} characters' +
          (f'; not in the font: {"".join(missing)!r}' if missing else ''))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
