#!/usr/bin/python3
"""Renders an npar HTML report in headless Chromium through chromedriver's WebDriver interface and
checks what a reader sees: every test has its section and a drawn chart, the console stays quiet,
nothing is fetched from a network, and each chart's box on a screenshot is not blank.

Usage: check_report.py CHROMEDRIVER CHROMIUM SCREENSHOT_DIR REPORT.html=TESTS...
(TESTS: the number of results in the report's document, each of which needs its section)
Writes a full-page screenshot of each report into SCREENSHOT_DIR (same name, .png) and prints
one line per problem, naming the report; exit status 0 when there is none, 1 otherwise, 2 when
the browser could not be driven.
"""

import base64
import json
import os
import socket
import struct
import subprocess
import sys
import time
import urllib.request
import zlib

# What the page says about itself: the sections, and each chart's box and drawn shapes.
PAGE_FACTS = """
const sections = [...document.querySelectorAll('section.test')];
return sections.map(s => {
  const svg = s.querySelector('svg.chart');
  const box = svg ? svg.getBoundingClientRect() : null;
  return {id: s.id, title: (s.querySelector('h2') || {}).textContent || '',
          chart: svg ? svg.querySelectorAll('rect, line, polyline, circle').length : 0,
          width: box ? box.width : 0, height: box ? box.height : 0};
});
"""


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def call(base, method, path, body=None):
    data = None if body is None else json.dumps(body).encode()
    request = urllib.request.Request(base + path, data=data, method=method, headers={"Content-Type": "application/json"})
    with urllib.request.urlopen(request, timeout=60) as response:
        return json.loads(response.read().decode() or "{}").get("value")


def png_pixels(data):
    """RGB(A) rows of an 8-bit PNG without interlacing, as Chromium writes them."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    at, idat, width, height, channels = 8, b"", 0, 0, 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        chunk = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", chunk[:10])
            channels = {2: 3, 6: 4}[colour]
            assert depth == 8
        elif kind == b"IDAT":
            idat += chunk
        at += 12 + length
    raw, stride, rows, previous = zlib.decompress(idat), width * channels, [], bytearray(width * channels)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up, corner = previous[x], previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(line)
        previous = line
    return width, height, channels, rows


def drawn_share(png):
    """The share of pixels that are not the background white."""
    width, height, channels, rows = png_pixels(png)
    coloured = sum(1 for row in rows for x in range(0, width * channels, channels) if row[x:x + 3] != b"\xff\xff\xff")
    return coloured / max(1, width * height)


def check(base, s, report, expected, screenshot, problems):
    name = os.path.basename(report)
    call(base, "POST", s + "/window/rect", {"width": 1100, "height": 1400})
    call(base, "POST", s + "/url", {"url": "file://" + os.path.abspath(report)})
    sections = call(base, "POST", s + "/execute/sync", {"script": PAGE_FACTS, "args": []})
    if len(sections) != expected:
        problems.append("%s: %d test sections for %d results" % (name, len(sections), expected))
    for section in sections:
        if section["chart"] < 3 or section["width"] < 100 or section["height"] < 80:
            problems.append("%s: %s (%s) has no drawn chart" % (name, section["id"], section["title"]))
    charts = call(base, "POST", s + "/elements", {"using": "css selector", "value": "svg.chart"})
    for k, element in enumerate(charts):
        key = next(iter(element.values()))
        share = drawn_share(base64.b64decode(call(base, "GET", "%s/element/%s/screenshot" % (s, key))))
        if share < 0.01:
            problems.append("%s: chart %d looks blank on the screenshot (%.4f of its pixels drawn)" % (name, k + 1, share))
    for entry in call(base, "POST", s + "/se/log", {"type": "browser"}):
        if entry.get("level") in ("SEVERE", "WARNING"):
            problems.append("%s: console: %s" % (name, entry.get("message", "")))
    for entry in call(base, "POST", s + "/se/log", {"type": "performance"}):
        message = json.loads(entry["message"])["message"]
        if message.get("method") == "Network.requestWillBeSent":
            url = message["params"]["request"]["url"]
            if not (url.startswith("file:") or url.startswith("data:")):
                problems.append("%s: external request: %s" % (name, url))
    height = call(base, "POST", s + "/execute/sync", {"script": "return document.documentElement.scrollHeight;", "args": []})
    call(base, "POST", s + "/window/rect", {"width": 1100, "height": min(int(height) + 40, 16000)})
    with open(screenshot, "wb") as out:
        out.write(base64.b64decode(call(base, "GET", s + "/screenshot")))
    print("%s: sections %d, charts %d" % (name, len(sections), len(charts)))


def main():
    driver_path, chromium, shots = sys.argv[1:4]
    port = free_port()
    driver = subprocess.Popen([driver_path, "--port=%d" % port], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    base, problems, session = "http://127.0.0.1:%d" % port, [], None
    try:
        for _ in range(100):
            try:
                call(base, "GET", "/status")
                break
            except OSError:
                time.sleep(0.1)
        options = {"binary": chromium,
                   "args": ["--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                            "--hide-scrollbars", "--no-first-run"]}
        capabilities = {"browserName": "chrome", "goog:chromeOptions": options,
                        "goog:loggingPrefs": {"browser": "ALL", "performance": "ALL"}}
        session = call(base, "POST", "/session", {"capabilities": {"alwaysMatch": capabilities}})["sessionId"]
        for argument in sys.argv[4:]:
            report, expected = argument.rsplit("=", 1)
            screenshot = os.path.join(shots, os.path.splitext(os.path.basename(report))[0] + ".png")
            check(base, "/session/" + session, report, int(expected), screenshot, problems)
    except Exception as error:  # the browser could not be driven: say how
        print("browser: %s: %s" % (type(error).__name__, error))
        return 2
    finally:
        if session:
            try:
                call(base, "DELETE", "/session/" + session)
            except OSError:
                pass
        driver.terminate()
        driver.wait(timeout=20)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
