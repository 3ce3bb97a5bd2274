"""Draws the stand-in's windows into a PNG file, as the driver would see them."""

from PIL import Image, ImageDraw, ImageFont

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
FONT_SCALE = 0.85  # a font size is the height of a line, not of a letter
SKY, GRASS, ROAD = (104, 142, 180), (72, 108, 62), (66, 68, 72)


def save_screen(world, path):
    width, height = world.context.ac_video_width, world.context.ac_video_hight
    screen = Image.new("RGB", (width, height), SKY)
    pen = ImageDraw.Draw(screen, "RGBA")
    horizon = height * 0.45
    pen.rectangle((0, horizon, width, height), fill=GRASS)
    pen.polygon([(width * 0.49, horizon), (width * 0.51, horizon), (width * 0.9, height), (width * 0.1, height)],
                fill=ROAD)
    for window in world.windows:
        if window.visible:
            _draw(screen, pen, window, (0, 0))
    screen.save(path)


def _draw(screen, pen, control, origin):
    x, y = (round(a + b) for a, b in zip(origin, control.position))
    width, height = map(round, control.size)
    if control.kind != "label":
        pen.rectangle((x, y, x + width, y + height), fill=(0, 0, 0, round(255 * control.opacity)),
                      outline="white" if control.border else None)
    if control.texture:
        picture = Image.open(control.texture).convert("RGBA").resize((width, height), Image.LANCZOS)
        screen.paste(picture, (x, y), picture)
    if control.text:
        font = ImageFont.truetype(FONT, round(control.font_size * FONT_SCALE))
        place, anchor = ((x, y), "la") if control.kind == "label" else ((x + width / 2, y + 14), "mm")
        pen.text(place, control.text, tuple(round(255 * part) for part in control.color), font, anchor)
    for child in control.children:
        if child.visible:
            _draw(screen, pen, child, (x, y))
