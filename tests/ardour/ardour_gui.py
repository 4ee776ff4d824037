#!/usr/bin/env python3
"""Session-file side of the Ardour GUI test (see ardour_gui_test.sh).

  show-editor SESSION_DIR NAME X Y
      Marks the plug-in window of Veltoran on the track "Noise" as open, at (X, Y) of the screen,
      with the plug-in's own editor: Ardour opens the window when it loads the session, as it
      reopens the windows that were open when the session was saved.
  value SESSION_DIR NAME PARAMETER
      Prints the value of one of Veltoran's parameters as Ardour saved it.
"""
import os
import sys
import xml.etree.ElementTree as ET


def veltoran(root):
    for route in root.iter("Route"):
        if route.get("name") != "Noise":
            continue
        for processor in route.iter("Processor"):
            if processor.get("name") == "Veltoran" and processor.get("type") == "vst3":
                return route, processor
    sys.exit("FAIL: the session has no Veltoran on the track Noise")


def show_editor(path, x, y):
    tree = ET.parse(path)
    root = tree.getroot()
    route, processor = veltoran(root)
    extra = root.find("Extra")
    if extra is None:
        extra = ET.SubElement(root, "Extra")
    ui = extra.find("UI")
    if ui is None:
        ui = ET.SubElement(extra, "UI")
    ET.SubElement(ui, "Window", {
        "name": "P-%s-%s" % (route.get("id"), processor.get("id")), "visible": "1",
        "x-off": x, "y-off": y, "x-size": "-1", "y-size": "-1", "custom-ui": "1"})
    tree.write(path, encoding="UTF-8", xml_declaration=True)


def value(path, parameter):
    _, processor = veltoran(ET.parse(path).getroot())
    for control in processor.iter("Controllable"):
        if control.get("name") == parameter:
            print(control.get("value"))
            return
    sys.exit("FAIL: Veltoran has no saved parameter " + parameter)


def main():
    if len(sys.argv) == 6 and sys.argv[1] == "show-editor":
        show_editor(os.path.join(sys.argv[2], sys.argv[3] + ".ardour"), sys.argv[4], sys.argv[5])
    elif len(sys.argv) == 5 and sys.argv[1] == "value":
        value(os.path.join(sys.argv[2], sys.argv[3] + ".ardour"), sys.argv[4])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
