# Draws the pictures of the toolset bar, the toolbox title, the canvas action bar and the canvas
# checker tile (plain PNG writer, no imaging library needed). Run from anywhere: python3 this-file.
import zlib, struct, os
def png(path, w, h, fn):
    raw = b''
    for y in range(h):
        raw += b'\x00' + b''.join(bytes(fn(x, y)) for x in range(w))
    def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0)) + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    os.makedirs(os.path.dirname(path), exist_ok=True)
    open(path, 'wb').write(data)
R = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'Resources') + '/'
# 64 x 64 checker of 8-pixel squares in two greys
png(R+'Canvas/CheckBackground.png', 64, 64, lambda x, y: (204,204,204,255) if ((x//8)+(y//8)) % 2 == 0 else (153,153,153,255))
# section icons: a light glyph per section, 24 x 24
import math
def glyph(kind):
    def f(x, y):
        c = (203,203,203,255); t = (0,0,0,0)
        cx, cy = x-11.5, y-11.5
        if kind == 0: return c if (x in (4,19) or y in (4,19)) and 4<=x<=19 and 4<=y<=19 else t
        if kind == 1: return c if (abs(cx)<2 and 3<=y<=16) or (y-8>=abs(cx)-0 and 12<=y<=16 and abs(cx)<6) or (y in (19,20) and 4<=x<=19) else t
        if kind == 2: return c if (cx*cx+(cy+3)**2<30 and cx*cx+(cy+3)**2>9) or (abs(cx)<1.5 and cy>1 and cy<10) else t
        if kind == 3: return c if abs(math.hypot(cx,cy)-8)<1.2 else t
        if kind == 4: return c if (x%6<2 and 4<=y<=19 and 4<=x<=19) or (y in (8,13,17) and x%6 in (0,1,2,3) and 3<=x<=20) else t
        if kind == 5: return c if (abs(cx)<1 or abs(cy)<1) and abs(cx)<9 and abs(cy)<9 else t
        if kind == 6: return c if (abs(cy-3+abs(cx)/2)<1.2 or abs(cy+2+abs(cx)/2)<1.2) and abs(cx)<9 else t
        if kind == 7: return c if abs(cx)+abs(cy) < 9 and abs(cx)+abs(cy) > 6 else t
        if kind == 8: return c if (4<=x<=15 and 4<=y<=15 and (x in (4,15) or y in (4,15))) or (8<=x<=19 and 8<=y<=19 and (x in (8,19) or y in (8,19))) else t
        if kind == 9: return c if (y in (4,5) and 5<=x<=18) or (abs(cx)<1.5 and 4<=y<=19) else t
        if kind == 10: return c if (abs(cx)<1.5 and 7<=y<=19) or (y<=10 and abs(cx) <= (y-3) and y>=4) or (y in (19,20) and 4<=x<=19) else t
    return f
names = ['SectionCanvasSize','SectionImport','SectionKey','SectionMask','SectionFilters','SectionPosition','SectionLayers','SectionEffects','SectionOverlay','SectionText','SectionExport']
for i, n in enumerate(names): png(R+'Toolset/%s.png' % n, 24, 24, glyph(i))
# column border images 60 x 59: dark translucent panel with a lighter rim on three sides
def border(left):
    def f(x, y):
        rim = (77,77,77,255); body = (26,26,26,235)
        open_edge = (x == 0) if left else (x == 59)
        if (y in (0,58) or x in (0,59)) and not open_edge: return rim
        return body
    return f
png(R+'Toolset/ToolsetBackgroundLeft.png', 60, 59, border(True))
png(R+'Toolset/ToolsetBackgroundRight.png', 60, 59, border(False))
def arrow(pointLeft):
    def f(x, y):
        cy = abs(y-7.5)
        inside = (x >= 4+cy and x <= 11) if pointLeft else (x <= 11-cy and x >= 4)
        return (203,203,203,255) if inside and cy < 5 else (0,0,0,0)
    return f
png(R+'Toolset/ToolsetExpanded.png', 16, 16, arrow(True))
png(R+'Toolset/ToolsetCollapsed.png', 16, 16, arrow(False))
def icon(kind):
    def f(x, y):
        c = (203,203,203,255); t = (0,0,0,0)
        cx, cy = x-7.5, y-7.5
        if kind == 'Ripoff': return c if (x in (2,13) or y in (2,13)) and 2<=x<=13 and 2<=y<=13 or (y in (5,6) and 2<=x<=13) else t
        if kind == 'NewProject': return c if ((x in (3,12) and 1<=y<=14) or (y in (1,14) and 3<=x<=12)) else t
        if kind == 'OpenProject': return c if ((y in (4,13) and 1<=x<=14) or (x in (1,14) and 4<=y<=13) or (y==2 and 1<=x<=6)) else t
        if kind == 'SaveProject': return c if ((x in (2,13) or y in (2,13)) and 2<=x<=13 and 2<=y<=13) or (4<=x<=11 and 3<=y<=6) else t
        if kind == 'Print': return c if (2<=x<=13 and 6<=y<=10) or (4<=x<=11 and (y in (2,13)) ) or (x in (4,11) and 2<=y<=13) else t
        if kind == 'ImageExportedEnabled': return c if (abs(cy)<1 and 2<=x<=12) or (abs(cy) <= 13-x and x>=9 and x<=13) else t
        if kind == 'FitToWindow': return c if ((x in (1,14) or y in (1,14)) and (x<5 or x>10 or y<5 or y>10)) else t
        if kind == 'ToggleOff': return (120,120,120,255) if abs(cy)<4 and 1<=x<=14 and not (3<=x<=6 and abs(cy)<2) else t
        if kind == 'ToggleOn': return (192,229,89,255) if abs(cy)<4 and 1<=x<=14 and not (9<=x<=12 and abs(cy)<2) else t
        if kind == 'Help': return c if abs(math.hypot(cx,cy)-6)<1 or (abs(cx)<1 and -2<=cy<=1) or (abs(cx)<1 and 3<=cy<=4) else t
    return f
png(R+'Icons/ToolboxRipoff.png', 16, 16, icon('Ripoff'))
for n in ['NewProject','OpenProject','SaveProject','Print','ImageExportedEnabled','FitToWindow','ToggleOff','ToggleOn','Help']:
    png(R+'Icons/%s.png' % n, 16, 16, icon(n))
