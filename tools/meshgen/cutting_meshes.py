#!/usr/bin/env python3
"""Writes the JSON meshes of the two knife-cutting demos (run once; the meshes are kept in data/).

The cut needs a normal, a UV and a tangent at every vertex, so the meshes are written as JSON
(engine space: left-handed, y up) with all three; the tangents follow the UVs (Lengyel)."""
import json
import math
import os
import random
import sys

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../../data/resources/cutting")


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def norm(a):
    length = math.sqrt(dot(a, a))
    return (a[0] / length, a[1] / length, a[2] / length) if length > 1e-9 else (0.0, 1.0, 0.0)


class Mesh:
    def __init__(self):
        self.v, self.n, self.uv, self.sub = [], [], [], [[]]

    def vertex(self, p, n, uv):
        self.v.append(p)
        self.n.append(norm(n))
        self.uv.append(uv)
        return len(self.v) - 1

    def tri(self, a, b, c, submesh=0):
        """Winds the triangle to face along its corners' normals (cross(b - a, c - a))."""
        while len(self.sub) <= submesh:
            self.sub.append([])
        facing = cross(sub(self.v[b], self.v[a]), sub(self.v[c], self.v[a]))
        n = tuple(self.n[a][i] + self.n[b][i] + self.n[c][i] for i in range(3))
        self.sub[submesh] += [a, b, c] if dot(facing, n) >= 0 else [a, c, b]

    def quad(self, a, b, c, d, submesh=0):
        self.tri(a, b, c, submesh)
        self.tri(a, c, d, submesh)

    def tangents(self):
        tan = [[0.0, 0.0, 0.0] for _ in self.v]
        bit = [[0.0, 0.0, 0.0] for _ in self.v]
        for indices in self.sub:
            for t in range(0, len(indices), 3):
                i1, i2, i3 = indices[t:t + 3]
                e1, e2 = sub(self.v[i2], self.v[i1]), sub(self.v[i3], self.v[i1])
                s1, t1 = self.uv[i2][0] - self.uv[i1][0], self.uv[i2][1] - self.uv[i1][1]
                s2, t2 = self.uv[i3][0] - self.uv[i1][0], self.uv[i3][1] - self.uv[i1][1]
                det = s1 * t2 - s2 * t1
                if abs(det) < 1e-12:
                    continue
                r = 1.0 / det
                sdir = [(e1[k] * t2 - e2[k] * t1) * r for k in range(3)]
                tdir = [(e2[k] * s1 - e1[k] * s2) * r for k in range(3)]
                for i in (i1, i2, i3):
                    for k in range(3):
                        tan[i][k] += sdir[k]
                        bit[i][k] += tdir[k]
        out = []
        for i, n in enumerate(self.n):
            t = tan[i]
            t = sub(t, tuple(x * dot(n, t) for x in n))
            if dot(t, t) < 1e-12:
                # No UV gradient here: any direction across the normal will do.
                t = cross(n, (0.0, 0.0, 1.0)) if abs(n[2]) < 0.9 else cross(n, (1.0, 0.0, 0.0))
            t = norm(t)
            w = -1.0 if dot(cross(n, t), bit[i]) < 0 else 1.0
            out.append([round(t[0], 5), round(t[1], 5), round(t[2], 5), w])
        return out

    def write(self, path):
        data = {
            "vertices": [[round(x, 5) for x in p] for p in self.v],
            "normals": [[round(x, 5) for x in p] for p in self.n],
            "tangents": self.tangents(),
            "uv": [[round(x, 5) for x in p] for p in self.uv],
        }
        if len(self.sub) == 1:
            data["triangles"] = self.sub[0]
        else:
            data["submeshes"] = self.sub
        with open(path, "w") as f:
            json.dump(data, f, separators=(",", ":"))
            f.write("\n")


def lathe_x(profile, segments=24, bumps=None):
    """Turns (x, radius) points about the x axis: an item lying along the belt."""
    m = Mesh()
    rings = []
    length = profile[-1][0] - profile[0][0]
    for i, (x, r) in enumerate(profile):
        # The profile's slope gives the normal's x part.
        a, b = profile[max(i - 1, 0)], profile[min(i + 1, len(profile) - 1)]
        dx, dr = b[0] - a[0], b[1] - a[1]
        ring = []
        for s in range(segments + 1):
            ang = 2 * math.pi * s / segments
            rr = r * (bumps(i, s % segments) if bumps else 1.0)
            p = (x, rr * math.cos(ang), rr * math.sin(ang))
            n = (-dr, dx * math.cos(ang), dx * math.sin(ang))
            ring.append(m.vertex(p, n, (s / segments, (x - profile[0][0]) / length)))
        rings.append(ring)
    for i in range(len(rings) - 1):
        for s in range(segments):
            m.quad(rings[i][s], rings[i + 1][s], rings[i + 1][s + 1], rings[i][s + 1])
    return m


def rounded(x0, x1, radius, ends=5, middle=4, taper=1.0):
    """A profile with round ends; `taper` scales the radius at x1 against x0."""
    pts = []
    for i in range(ends + 1):
        a = math.pi / 2 * i / ends
        pts.append((x0 + radius * (1 - math.sin(a)), max(radius * math.sin(a), 0.002) if i else 0.002))
    length = x1 - x0 - 2 * radius
    for i in range(1, middle):
        t = i / middle
        pts.append((x0 + radius + length * t, radius * (1 + (taper - 1) * t)))
    end_r = radius * taper
    for i in range(ends, -1, -1):
        a = math.pi / 2 * i / ends
        pts.append((x1 - end_r * (1 - math.sin(a)), max(end_r * math.sin(a), 0.002) if i else 0.002))
    return pts


def sphere_profile(radius, rings=12, squash=1.0):
    return [(-radius * math.cos(math.pi * i / rings), max(radius * squash * math.sin(math.pi * i / rings), 0.002))
            for i in range(rings + 1)]


def box(size, center=(0, 0, 0), m=None, submesh=0, uv_scale=1.0):
    """A box with flat faces; each face's UVs span its size times `uv_scale`."""
    m = m or Mesh()
    hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
    cx, cy, cz = center
    for axis in range(3):
        for sign in (-1, 1):
            n = [0.0, 0.0, 0.0]
            n[axis] = sign
            u_axis, v_axis = [a for a in range(3) if a != axis]
            ids = []
            for du, dv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                p = [0.0, 0.0, 0.0]
                p[axis] = sign * (hx, hy, hz)[axis]
                p[u_axis] = du * (hx, hy, hz)[u_axis]
                p[v_axis] = dv * (hx, hy, hz)[v_axis]
                uv = ((p[u_axis] + (hx, hy, hz)[u_axis]) * uv_scale, (p[v_axis] + (hx, hy, hz)[v_axis]) * uv_scale)
                ids.append(m.vertex((p[0] + cx, p[1] + cy, p[2] + cz), n, uv))
            m.quad(*ids, submesh=submesh)
    return m


def extrude(outline, thickness, m, submesh, to_local):
    """A flat plate from a convex (y, z) outline, `thickness` thick in x, placed by to_local."""
    h = thickness / 2
    ys = [p[0] for p in outline]
    zs = [p[1] for p in outline]
    span = max(max(ys) - min(ys), max(zs) - min(zs))
    for sign in (-1, 1):
        ids = [m.vertex(to_local((sign * h, y, z)), to_local((sign, 0, 0), True),
                        ((z - min(zs)) / span, (y - min(ys)) / span)) for y, z in outline]
        for i in range(1, len(ids) - 1):
            m.tri(ids[0], ids[i], ids[i + 1], submesh)
    for i in range(len(outline)):
        (y0, z0), (y1, z1) = outline[i], outline[(i + 1) % len(outline)]
        mid = ((y0 + y1) / 2 - sum(ys) / len(ys), (z0 + z1) / 2 - sum(zs) / len(zs))
        n = to_local((0, mid[0], mid[1]), True)
        ids = [m.vertex(to_local((sx * h, y, z)), n, (u, sx * 0.5 + 0.5))
               for sx, y, z, u in ((-1, y0, z0, 0), (1, y0, z0, 0), (1, y1, z1, 1), (-1, y1, z1, 1))]
        m.quad(*ids, submesh=submesh)


def knife_local(p, direction=False):
    """The knife's object is turned 90 degrees about x so that its forward axis (the blade's ray)
    points down; a point modelled upright, blade down -y, is (x, z, -y) in its local space."""
    x, y, z = p
    return (x, z, -y)


def knife(blade_outline, handle_len, handle_w):
    m = Mesh()
    extrude(blade_outline, 0.04, m, 0, knife_local)
    top = max(p[0] for p in blade_outline)
    zs = [p[1] for p in blade_outline]
    back = max(zs) - 0.02
    hz = back - handle_w / 2
    handle = [(top + handle_len, hz - handle_w / 2), (top + handle_len, hz + handle_w / 2), (top, hz + handle_w / 2),
              (top, hz - handle_w / 2)]
    extrude(handle, 0.12, m, 1, knife_local)
    return m


def arc(cy, cz, r, a0, a1, steps):
    return [(cy + r * math.sin(a0 + (a1 - a0) * i / steps), cz + r * math.cos(a0 + (a1 - a0) * i / steps))
            for i in range(steps + 1)]


def bounds(m):
    lo = [min(p[k] for p in m.v) for k in range(3)]
    hi = [max(p[k] for p in m.v) for k in range(3)]
    return [round((lo[k] + hi[k]) / 2, 4) for k in range(3)], [round(hi[k] - lo[k], 4) for k in range(3)]


def lifted(m):
    """Stands the mesh on y = 0, so that an item spawned at belt height rests on the belt."""
    low = min(p[1] for p in m.v)
    m.v = [(p[0], p[1] - low, p[2]) for p in m.v]
    return m


def build(out=OUT):
    """Writes every mesh; returns each item's (centre, size) for its box collider."""
    os.makedirs(out, exist_ok=True)
    random.seed(7)
    items = {
        "cucumber": lathe_x(rounded(-0.7, 0.7, 0.24)),
        "carrot": lathe_x(rounded(-0.65, 0.7, 0.26, taper=0.2)),
        "sausage": lathe_x(rounded(-0.6, 0.6, 0.2)),
        "tomato": lathe_x(sphere_profile(0.36)),
        "watermelon": lathe_x(sphere_profile(0.5, rings=14)),
        "bread": box((1.2, 0.55, 0.7)),
        "cheese": box((1.0, 0.4, 0.6)),
    }
    bumps = {(i, s): 1.0 + random.uniform(-0.12, 0.12) for i in range(13) for s in range(24)}
    items["stone"] = lathe_x(sphere_profile(0.34, squash=0.8), bumps=lambda i, s: bumps[(i, s)])
    sizes = {}
    for name, m in items.items():
        lifted(m).write(os.path.join(out, name + ".mesh"))
        sizes[name] = bounds(m)

    # Three knives with the blade pointing down from the object's origin; submesh 0 the steel,
    # 1 the handle. (y, z) outlines, y up, convex.
    knife([(0.0, 0.45), (-0.95, 0.3), (-0.8, -0.05), (-0.2, -0.45), (0.0, -0.45)], 0.55, 0.16).write(
        os.path.join(out, "knife_chef.mesh"))
    knife([(0.0, 0.4), (-0.9, 0.4), (-0.95, 0.3), (-0.95, -0.45), (0.0, -0.45)], 0.5, 0.18).write(
        os.path.join(out, "knife_cleaver.mesh"))
    knife([(0.0, 0.2), (-0.75, 0.2), (-0.95, 0.0), (-0.75, -0.2), (0.0, -0.2)], 0.6, 0.14).write(
        os.path.join(out, "knife_bread.mesh"))

    # The belt's texture scrolls along u, one tile per unit; u runs against x so that a positive
    # speed moves the top the way the items go (+x).
    box((8.0, 0.16, 1.8), uv_scale=-1.0).write(os.path.join(out, "belt.mesh"))
    box((1.0, 1.0, 1.0)).write(os.path.join(out, "block.mesh"))
    return sizes


if __name__ == "__main__":
    print(build())
