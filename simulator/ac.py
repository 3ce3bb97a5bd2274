"""Stand-in for the simulator's Python API: a tree of windows and controls, and a view of the field."""

world = None  # the running Simulator

# Where the driver has left the windows that the app does not place itself.
WINDOW_PLACES = {"Marvessa - Admin": (30, 30)}


class Control:
    def __init__(self, kind, text, parent=None):
        self.kind = kind
        self.name = self.text = text
        self.children = []
        self.visible = True
        self.position = WINDOW_PLACES.get(text, (0, 0))
        self.size = (0, 0)
        self.font_size = 16
        self.color = (1, 1, 1, 1)
        self.border = True
        self.opacity = 0.7
        self.texture = self.icon_position = self.on_render = self.on_click = None
        self.id = len(world.controls)
        world.controls.append(self)
        (world.windows if parent is None else world.controls[parent].children).append(self)


def newApp(title): return Control("app", title).id
def addLabel(app, text): return Control("label", text, app).id
def addButton(app, text): return Control("button", text, app).id
def addTextInput(app, text): return Control("input", text, app).id

def addRenderCallback(app, callback): world.controls[app].on_render = callback
def addOnClickedListener(button, callback): world.controls[button].on_click = callback
def drawBorder(control, drawn): world.controls[control].border = bool(drawn)
def setBackgroundOpacity(control, opacity): world.controls[control].opacity = opacity
def setBackgroundTexture(control, path): world.controls[control].texture = path
def setFontColor(control, red, green, blue, alpha): world.controls[control].color = (red, green, blue, alpha)
def setFontSize(control, size): world.controls[control].font_size = size
def setIconPosition(app, x, y): world.controls[app].icon_position = (x, y)
def setPosition(control, x, y): world.controls[control].position = (x, y)
def setSize(control, width, height): world.controls[control].size = (width, height)
def setText(control, text): world.controls[control].text = text
def setTitle(app, title): world.controls[app].text = title
def setVisible(control, visible): world.controls[control].visible = bool(visible)
def getPosition(control): return world.controls[control].position
def getText(control): return world.controls[control].text

def console(line): world.console.append(line)
def log(line): world.log.append(line)

def getTrackLength(): return world.track.length
def getTrackName(car_id): return world.track.name
def getTrackConfiguration(car_id): return world.track.layout
def getServerName(): return world.server_name
def getServerIP(): return "127.0.0.1"
def getServerHttpPort(): return 8081

def getCarsCount(): return len(world.cars)
def getCarName(car_id): return world.cars[car_id].model
def getCarState(car_id, field): return getattr(world.cars[car_id], field)
def isConnected(car_id): return int(world.cars[car_id].connected)
def isCarInPitline(car_id): return int(world.cars[car_id].in_pit_lane)
def isCarInPit(car_id): return int(world.cars[car_id].in_pit_box)

def getFocusedCar(): return world.focused_car
def isCameraOnBoard(car_id): return int(world.camera == "cockpit")
def setCameraMode(mode): world.camera = mode
