/*
 * Draws the cartoon's pictures from lines, ellipses, polygons and text, so no image files are
 * needed. ArtImage is the way in: it checks the frame against FrameCount, looks in its store, and
 * otherwise makes a transparent image of the size ArtSize gives and lets Draw pick the drawing
 * function. Coordinates are logical pixels from the picture's top left corner, whatever the screen
 * scale. Human figures are built as a Pose of joints that Figure paints. The drawing functions may
 * leave pen, brush and translation changed, because each picture gets a painter of its own. The
 * store is shared and has no lock, so calls must not overlap between threads.
 */
#include "cartoon_art.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <utility>

#include "tarnwick/version.h"

namespace tarnwick::skelder {

namespace {

const QColor kSkin(0xF2, 0xC2, 0x94);
const QColor kSkinEdge(0x8A, 0x5A, 0x3A);
const QColor kShirt(0x2A, 0x5C, 0xC8);
const QColor kShirtFar(0x1C, 0x3E, 0x8C);
const QColor kTrousers(0x3A, 0x3A, 0x48);
const QColor kTrousersFar(0x24, 0x24, 0x2E);
const QColor kDog(0xA8, 0x6A, 0x32);
const QColor kDogDark(0x6A, 0x40, 0x1C);
const QColor kBlastRed(0xE0, 0x18, 0x10);
const QColor kFlameOrange(0xFF, 0x8C, 0x10);
const QColor kFlameYellow(0xFF, 0xE0, 0x40);
const QColor kMetal(0x8C, 0x90, 0x98);
const QColor kMetalDark(0x4C, 0x50, 0x58);

// Where a figure's joints are, in its 32 x 32 frame. "Far" limbs are drawn first and darker.
struct Pose {
    // Joints not set are (0, 0), which would draw a limb into the corner, so a pose either sets
    // them all, as Pushing does, or starts from Standing.
    QPointF head, neck, hip;
    QPointF farElbow, farHand, nearElbow, nearHand;
    QPointF farKnee, farFoot, nearKnee, nearFoot;
    int facing = -1;  // -1 left, +1 right, 0 towards the viewer
};

// Draws a limb as one bent line from a over the joint b to c; the round join makes the knee or
// elbow.
void Limb(QPainter& p, const QColor& colour, qreal width, QPointF a, QPointF b, QPointF c) {
    QPen pen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({a, b, c}));
}

void Head(QPainter& p, QPointF centre, int facing, qreal radius = 3.6) {
    p.setPen(QPen(kSkinEdge, 1));
    p.setBrush(kSkin);
    p.drawEllipse(centre, radius, radius);
    // Hair on top, and an eye that shows which way the figure looks.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x50, 0x30, 0x18));
    // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock, so 0 to 180 *
    // 16 fills the upper half of the head.
    p.drawChord(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), 0,
                180 * 16);
    p.setBrush(Qt::black);
    if (facing == 0) {
        p.drawEllipse(centre + QPointF(-1.3, 0.8), 0.7, 0.7);
        p.drawEllipse(centre + QPointF(1.3, 0.8), 0.7, 0.7);
    } else {
        // The facing is used as a sign: -1 puts the eye 1.8 to the left of the centre, +1 as far
        // to the right.
        p.drawEllipse(centre + QPointF(1.8 * facing, 0.6), 0.75, 0.75);
    }
}

// The order makes the depth: the far leg and arm lie under the body, the near ones over it, and
// hands and head come last so that no sleeve covers them.
void Figure(QPainter& p, const Pose& pose) {
    Limb(p, kTrousersFar, 2.6, pose.hip, pose.farKnee, pose.farFoot);
    Limb(p, kShirtFar, 2.2, pose.neck, pose.farElbow, pose.farHand);
    p.setPen(QPen(kShirt, 4.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(pose.neck, pose.hip);
    Limb(p, kTrousers, 2.8, pose.hip, pose.nearKnee, pose.nearFoot);
    Limb(p, kShirt, 2.4, pose.neck, pose.nearElbow, pose.nearHand);
    p.setPen(Qt::NoPen);
    p.setBrush(kSkin);
    p.drawEllipse(pose.farHand, 1.3, 1.3);
    p.drawEllipse(pose.nearHand, 1.4, 1.4);
    Head(p, pose.head, pose.facing);
}

// Leg positions of a four-frame stride, knees then feet, for a figure whose hip is at x.
struct Stride {
    QPointF farKnee, farFoot, nearKnee, nearFoot;
};
Stride StrideAt(int frame, qreal hipX, qreal hipY, qreal reach) {
    // One full swing in four frames: wide, nearly closed, wide the other way, nearly closed again.
    // The frame must not be negative, which ArtImage has already checked.
    const qreal swing[4] = {1.0, 0.35, -1.0, -0.35};
    const qreal s = swing[frame % 4];
    const qreal kneeY = hipY + 6, footY = 31;
    // The far leg mirrors the near one about the hip. With hipX 16 and reach 5, frame 0 puts the
    // near foot at 21 and the far one at 11; frame 1 puts them at 17.75 and 14.25, with the far
    // foot lifted by 1.5 as it passes.
    return {{hipX - 2 * s, kneeY},
            {hipX - reach * s, footY - (frame % 2 ? 1.5 : 0)},
            {hipX + 2 * s, kneeY},
            {hipX + reach * s, footY}};
}

// The upright pose, with the feet at 31 near the bottom of the 32-pixel frame. The other poses
// start here and move only the joints that differ.
Pose Standing(int facing) {
    Pose pose;
    pose.head = {16, 5.5};
    pose.neck = {16, 10};
    pose.hip = {16, 20};
    pose.farElbow = {13.5, 15};
    pose.farHand = {13, 20};
    pose.nearElbow = {18.5, 15};
    pose.nearHand = {19, 20};
    pose.farKnee = {14.5, 25.5};
    pose.farFoot = {13.5, 31};
    pose.nearKnee = {17.5, 25.5};
    pose.nearFoot = {18.5, 31};
    pose.facing = facing;
    return pose;
}

void Pushing(QPainter& p, int frame) {
    Pose pose;
    pose.head = {8.5, 8};
    pose.neck = {11.5, 11};
    pose.hip = {19.5, 19};
    pose.farElbow = {6, 10.5};
    pose.farHand = {1.5, 10};
    pose.nearElbow = {6.5, 12.5};
    pose.nearHand = {1.5, 12.5};
    // Only the legs change from frame to frame; the hands stay at x = 1.5, so they do not slide on
    // what is being pushed. The stride is centred at 21, a little behind the hip at 19.5, which
    // makes the figure lean into it.
    const Stride legs = StrideAt(frame, 21, 19, 6);
    pose.farKnee = legs.farKnee;
    pose.farFoot = legs.farFoot;
    pose.nearKnee = legs.nearKnee;
    pose.nearFoot = legs.nearFoot;
    Figure(p, pose);
}

void Turning(QPainter& p, int frame) {
    // Each frame begins as a figure standing upright and facing left, and its case changes only
    // what is different.
    Pose pose = Standing(-1);
    switch (frame) {
        case 0:  // straightening up from the push
            pose.head = {12, 6.5};
            pose.neck = {13.5, 10.5};
            pose.hip = {17, 20};
            pose.farElbow = {9, 12};
            pose.farHand = {5, 13};
            pose.nearElbow = {9.5, 13.5};
            pose.nearHand = {5.5, 15};
            break;
        case 1:  // upright, still facing left
            break;
        case 2:  // towards the viewer
        // Frames 2 and 6 share the pose seen from the front; frame 6 then raises the head by half
        // a pixel and gets a question mark below.
        case 6:
            pose.facing = 0;
            pose.farElbow = {12, 15};
            pose.farHand = {11, 20};
            pose.nearElbow = {20, 15};
            pose.nearHand = {21, 20};
            if (frame == 6) {
                // Looking up at what is about to fall.
                pose.head = {16, 5};
                pose.facing = 0;
            }
            break;
        case 3:  // turned right round
            pose = Standing(+1);
            break;
        case 4:  // shrugging
            pose.facing = 0;
            pose.farElbow = {10, 12};
            pose.farHand = {7, 9};
            pose.nearElbow = {22, 12};
            pose.nearHand = {25, 9};
            break;
        case 5:  // scratching his head
            pose.facing = 0;
            pose.farElbow = {12, 15};
            pose.farHand = {11, 20};
            pose.nearElbow = {22, 9};
            pose.nearHand = {19.5, 3};
            break;
    }
    Figure(p, pose);
    if (frame == 6) {
        // A question mark over the head.
        p.setPen(QPen(kBlastRed, 1.4));
        QFont font;
        // A size in pixels rather than points follows the painter's scale, so the mark keeps its
        // proportion to the figure.
        font.setPixelSize(9);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRectF(20, -1, 10, 10), Qt::AlignCenter, QStringLiteral("?"));
    }
}

void Walking(QPainter& p, int frame) {
    Pose pose = Standing(-1);
    // The same swing as in StrideAt, so that the arms keep time with the legs. Each arm goes
    // against the leg on its own side: in frame 0 the near foot is at 21 and the near hand at
    // 11.5.
    const qreal swing[4] = {1.0, 0.35, -1.0, -0.35};
    const qreal s = swing[frame % 4];
    const Stride legs = StrideAt(frame, 16, 20, 5);
    pose.farKnee = legs.farKnee;
    pose.farFoot = legs.farFoot;
    pose.nearKnee = legs.nearKnee;
    pose.nearFoot = legs.nearFoot;
    pose.farElbow = {16 + 2.5 * s, 15};
    pose.farHand = {16 + 4.5 * s, 19};
    pose.nearElbow = {16 - 2.5 * s, 15};
    pose.nearHand = {16 - 4.5 * s, 19};
    // Downwards is positive, so the head dips by 0.6 in the odd frames, which gives the walk its
    // bob.
    pose.head.ry() += (frame % 2) * 0.6;
    Figure(p, pose);
}

// The base is the middle of the lower edge and the flame grows upwards from it. A base of (16,
// 12), height 12 and width 7 run from 12.5 to 19.5 with the tip at (16, 0). The two curves bulge
// because their control points sit straight above the corners, at 0.6 of the height.
void Flame(QPainter& p, QPointF base, qreal height, qreal width, const QColor& colour) {
    QPainterPath path;
    path.moveTo(base.x() - width / 2, base.y());
    path.quadTo(base.x() - width / 2, base.y() - height * 0.6, base.x(), base.y() - height);
    path.quadTo(base.x() + width / 2, base.y() - height * 0.6, base.x() + width / 2, base.y());
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path);
}

void Thrown(QPainter& p, int frame) {
    // The blast, red and ragged, behind the flying figure.
    const qreal blast = 5 + (frame % 2) * 1.5;
    p.setPen(Qt::NoPen);
    p.setBrush(kBlastRed);
    QPolygonF burst;
    // Even points lie at 1.9 times the radius and odd ones at the radius itself, which makes seven
    // spikes around (5, 20). The long ones reach past the left edge, where the image cuts them
    // off.
    for (int i = 0; i < 14; ++i) {
        const qreal angle = M_PI * 2 * i / 14;
        const qreal r = (i % 2 ? blast : blast * 1.9);
        burst << QPointF(5 + r * std::cos(angle), 20 + r * std::sin(angle));
    }
    p.drawPolygon(burst);
    p.setBrush(kFlameOrange);
    p.drawEllipse(QPointF(5, 20), blast * 0.8, blast * 0.8);
    p.setBrush(kFlameYellow);
    p.drawEllipse(QPointF(5, 20), blast * 0.4, blast * 0.4);

    // The figure, tumbling away to the right: more and more on its side.
    const qreal tilt[4] = {35, 65, 90, 100};
    p.save();
    // Read from the last call to the first: the figure's middle (16, 17) goes to the origin, is
    // turned there and is set down at (19, 17). Positive angles turn clockwise, so at 90 degrees
    // the head points right, the way the figure flies.
    p.translate(19, 17);
    p.rotate(tilt[frame % 4]);
    p.translate(-16, -17);
    Pose pose = Standing(+1);
    pose.farElbow = {12, 9};
    pose.farHand = {9, 5};
    pose.nearElbow = {20, 9};
    pose.nearHand = {23, 5};
    pose.farKnee = {13, 25};
    // The feet come one pixel closer together each in the odd frames, so the legs kick.
    pose.farFoot = {11.0 + frame % 2, 30};
    pose.nearKnee = {19, 25};
    pose.nearFoot = {21.0 - frame % 2, 30};
    Figure(p, pose);
    p.restore();
}

// The dog, facing left unless told otherwise.
void Dog(QPainter& p, int frame) {
    // Frames 0 to 3 walk, 4 stands and 5 and 6 fly. Frame 7 of the same picture array never gets
    // here, as Draw sends it to Burning.
    const bool flying = frame == 5 || frame == 6;
    p.save();
    if (frame == 6) {
        // Mirrors x to 32 - x, so frame 6 faces right while using the coordinates of the dog that
        // faces left.
        p.translate(32, 0);
        p.scale(-1, 1);
    }
    if (flying) {
        // Stretched flat, nose first, legs out fore and aft.
        p.translate(16, 18);
        // Turning about the middle raises the nose in frame 5, which the cartoon moves up and to
        // the left. In frame 6 the opposite angle, seen through the mirroring, lowers the nose for
        // the dive to the right.
        p.rotate(frame == 5 ? 20 : -20);
        p.translate(-16, -18);
        Limb(p, kDogDark, 2, {9, 20}, {5, 22}, {1, 23});
        Limb(p, kDogDark, 2, {23, 20}, {27, 22}, {31, 23});
        p.setPen(QPen(kDogDark, 1));
        p.setBrush(kDog);
        p.drawEllipse(QRectF(6, 15, 19, 7));
        p.drawEllipse(QRectF(0, 13, 9, 7));
        p.setBrush(kDogDark);
        p.drawEllipse(QRectF(4, 11, 3, 5));
        p.setPen(QPen(kDogDark, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(25, 17), QPointF(31, 15));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(2.8, 15.5), 0.8, 0.8);
        // The lines that follow are meant to be level and in plain frame coordinates, so the
        // mirroring and the tilt have to be taken off first.
        p.restore();
        // Speed lines behind.
        p.setPen(QPen(Qt::darkGray, 1));
        // Behind the tail is the left edge for frame 6 and the right edge for frame 5: lines from
        // 1 to 7 or from 31 to 25.
        const qreal back = frame == 6 ? 1 : 31;
        const qreal dir = frame == 6 ? 1 : -1;
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(back, 23 + i * 3), QPointF(back + dir * 6, 23 + i * 3));
        return;
    }
    const bool standing = frame == 4;
    const qreal swing[4] = {1.0, 0.3, -1.0, -0.3};
    // A swing of 0 keeps the standing dog's legs straight. In the walking frames s also moves the
    // tip of the tail, between 12 and 14.
    const qreal s = standing ? 0 : swing[frame % 4];
    // Legs: two at the front, two at the back, swinging in opposite pairs.
    for (auto [x, dir] : {std::pair{10.0, 1.0}, std::pair{22.0, -1.0}}) {
        p.setPen(QPen(kDogDark, 2, Qt::SolidLine, Qt::RoundCap));
        // In each pair the dark leg swings one way and the light one the other, and dir turns this
        // round for the hind pair. In frame 0 the front feet are at 12.5 and 9.5, the hind ones at
        // 19.5 and 26.5.
        p.drawLine(QPointF(x, 22), QPointF(x + 2.5 * s * dir, 30));
        p.setPen(QPen(kDog, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x + 2, 22), QPointF(x + 2 - 2.5 * s * dir, 30));
    }
    p.setPen(QPen(kDogDark, 1));
    p.setBrush(kDog);
    p.drawEllipse(QRectF(8, 16, 18, 8));
    // Head, ear, nose and eye; the tail up, wagging when it stands.
    p.drawEllipse(QRectF(2, standing ? 9 : 11, 10, 8));
    p.setBrush(kDogDark);
    p.drawEllipse(QRectF(7, standing ? 8 : 10, 3, 6));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(2.5, standing ? 13.5 : 15.5), 1, 1);
    p.drawEllipse(QPointF(5.5, standing ? 12 : 14), 0.8, 0.8);
    p.setPen(QPen(kDogDark, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(25, 18), QPointF(30, standing ? 10 : 13 + s));
    p.restore();
}

void Burning(QPainter& p) {
    Pose pose = Standing(0);
    pose.farElbow = {11, 9};
    pose.farHand = {9, 3};
    pose.nearElbow = {21, 9};
    pose.nearHand = {23, 3};
    Figure(p, pose);
    // The two big flames are slightly transparent, so the figure stays visible through them; the
    // smaller, brighter ones are opaque and have to be painted after them.
    Flame(p, {12, 22}, 14, 8, QColor(kFlameOrange.red(), kFlameOrange.green(), 0, 220));
    Flame(p, {20, 20}, 16, 8, QColor(kBlastRed.red(), kBlastRed.green(), 0, 200));
    Flame(p, {16, 12}, 12, 7, kFlameOrange);
    Flame(p, {16, 12}, 7, 4, kFlameYellow);
    Flame(p, {9, 6}, 6, 3, kFlameYellow);
    Flame(p, {23, 6}, 6, 3, kFlameYellow);
}

void Saucer(QPainter& p) {
    p.setPen(QPen(kMetalDark, 1));
    p.setBrush(QColor(0xA8, 0xE0, 0xF8));
    // Only the upper half of the dome is drawn, and the hull painted next covers its flat edge.
    p.drawChord(QRectF(9, 7, 14, 14), 0, 180 * 16);
    p.setBrush(kMetal);
    p.drawEllipse(QRectF(1, 13, 30, 9));
    p.setBrush(kMetalDark);
    p.drawRect(QRectF(12, 21, 8, 3));
    p.setPen(Qt::NoPen);
    p.setBrush(kFlameYellow);
    // The shift by 1 centres the four lights: 7, 13, 19 and 25 lie evenly about the middle at 16.
    for (qreal x : {6.0, 12.0, 18.0, 24.0}) p.drawEllipse(QPointF(x + 1, 17.5), 1.4, 1.4);
}

void BeamFrame(QPainter& p, int frame) {
    QLinearGradient glow(0, 0, 32, 0);
    // The beam's frames are 1 to 3, which gives an opacity of 150, 180 and 210 in the middle,
    // fading to nothing at both sides.
    const int alpha = 120 + frame * 30;
    glow.setColorAt(0, QColor(255, 255, 160, 0));
    glow.setColorAt(0.5, QColor(255, 255, 190, alpha));
    glow.setColorAt(1, QColor(255, 255, 160, 0));
    p.fillRect(QRectF(0, 0, 32, 32), glow);
    // Bands that travel down the beam from frame to frame, so it flickers.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 250, 120, 150));
    // Bands repeat every 9 pixels and start at 0, 3 or 6. Going from frame 3 back to 1 moves them
    // on by another 3, so the travel has no jump.
    for (int y = (frame - 1) * 3; y < 32; y += 9) p.drawRect(QRectF(5, y, 22, 3));
}

void Explosion(QPainter& p, int frame) {
    // The radius grows as 5, 8.6, 12.2 and 15.8, so the biggest blast still fits in the 32-pixel
    // frame, whose half is 16.
    const qreal size = 5 + frame * 3.6;
    const QColor rings[3] = {kBlastRed, kFlameOrange, kFlameYellow};
    for (int ring = 0; ring < 3; ++ring) {
        // The rings have 1.0, 0.7 and 0.4 of the size and are painted from the outside in,
        // otherwise the red one would hide the others.
        const qreal outer = size * (1.0 - ring * 0.3);
        QPolygonF star;
        const int points = 10 + frame * 2;
        for (int i = 0; i < 2 * points; ++i) {
            // Twice as many corners as points, alternating between the full radius and 0.55 of it,
            // make a star. The turn of 0.3 per ring keeps the spikes of the three stars from
            // lining up.
            const qreal angle = M_PI * i / points + ring * 0.3;
            const qreal r = i % 2 ? outer * 0.55 : outer;
            star << QPointF(16 + r * std::cos(angle), 16 + r * std::sin(angle));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(rings[ring]);
        p.drawPolygon(star);
    }
    if (frame >= 2) {
        // Debris flying out of the biggest blasts.
        p.setBrush(kMetalDark);
        for (int i = 0; i < 5; ++i) {
            const qreal angle = i * 1.3 + frame;
            // The pieces sit one pixel outside the star; the angle of 1.3 radians between them
            // scatters them, and adding the frame moves them between the last two pictures.
            p.drawRect(QRectF(16 + (size + 1) * std::cos(angle) - 1,
                              16 + (size + 1) * std::sin(angle) - 1, 2, 2));
        }
    }
}

void Pulp(QPainter& p) {
    // Flattened where it stood: a pancake of shirt and trousers, limbs sticking out. It lies
    // high in its frame, just under whatever squashed it.
    p.translate(0, -8);
    // Limbs first: the body and the head painted later cover their inner ends.
    p.setPen(QPen(kSkin, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9, 27), QPointF(5, 23));
    p.drawLine(QPointF(23, 27), QPointF(28, 24));
    p.setPen(QPen(kTrousers, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(20, 29), QPointF(30, 30));
    p.drawLine(QPointF(18, 29), QPointF(26, 31));
    p.setPen(QPen(kShirtFar, 1));
    p.setBrush(kShirt);
    p.drawEllipse(QRectF(7, 25, 16, 6));
    p.setPen(QPen(kSkinEdge, 1));
    p.setBrush(kSkin);
    p.drawEllipse(QRectF(1, 25, 8, 5));
    p.setPen(QPen(Qt::black, 0.8));
    p.drawLine(QPointF(3, 26.5), QPointF(4.5, 28));
    p.drawLine(QPointF(4.5, 26.5), QPointF(3, 28));
}

void ChainRing(QPainter& p) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kMetalDark, 4.5));
    p.drawEllipse(QPointF(16, 16), 10, 10);
    p.setPen(QPen(QColor(0xD0, 0xD4, 0xDC), 1.5));
    // The light arc follows the same circle as the ring and spans 120 degrees from 60, so it is
    // centred on the top, as a gleam.
    p.drawArc(QRectF(6, 6, 20, 20), 60 * 16, 120 * 16);
}

void RopeAndHook(QPainter& p) {
    p.setPen(QPen(QColor(0x8A, 0x64, 0x30), 2.2));
    p.drawLine(QPointF(7.5, 0), QPointF(7.5, 258));
    p.setPen(QPen(QColor(0x5A, 0x40, 0x18), 1));
    // Short slanted strokes every 5 pixels make the twist of the rope.
    for (int y = 2; y < 258; y += 5) p.drawLine(QPointF(6.5, y), QPointF(8.5, y + 2));
    // The hook: a shank and a curl that opens to the left, its tip at the very bottom.
    p.setPen(QPen(kMetalDark, 2.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath hook;
    // Starts 2 pixels above the end of the rope, so no gap shows. The curl goes down to 272.5, and
    // half the pen's width takes it to 273.8, just inside the picture's 274.
    hook.moveTo(7.5, 256);
    hook.lineTo(7.5, 266);
    hook.quadTo(7.5, 272.5, 4, 272.5);
    hook.quadTo(1.5, 272.5, 1.5, 268.5);
    p.drawPath(hook);
}

void Arm(QPainter& p, bool holding) {
    // A long sleeve from beyond the right edge, ending in a hand on the left, at the height
    // of what it comes to take.
    p.translate(0, -5);
    p.setPen(QPen(kShirtFar, 1));
    p.setBrush(kShirt);
    // The sleeve runs to 84 in a picture 80 wide, so its right outline is cut off and the arm
    // seems to go on. With the shift above it lies from 14 to 23, level with the squashed figure
    // at 17 to 23; the cartoon gives both pieces the same top.
    p.drawRect(QRectF(14, 19, 70, 9));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(12, 18.5, 4, 10));
    if (holding) {
        // The remains squeezed in a fist.
        p.setPen(QPen(kShirtFar, 1));
        p.setBrush(kShirt);
        // The remains come before the fist, which then closes over them.
        p.drawEllipse(QRectF(0, 21, 10, 9));
        p.setPen(QPen(kSkin, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(1, 29), QPointF(-1, 31));
        p.setPen(QPen(kSkinEdge, 1));
        p.setBrush(kSkin);
        p.drawRoundedRect(QRectF(5, 19, 8, 10), 3, 3);
        p.drawLine(QPointF(5, 22), QPointF(9, 22));
        p.drawLine(QPointF(5, 25), QPointF(9, 25));
        return;
    }
    // An open hand, fingers reaching left.
    p.setPen(QPen(kSkinEdge, 1));
    p.setBrush(kSkin);
    p.drawRoundedRect(QRectF(6, 19, 7, 10), 2, 2);
    p.setPen(QPen(kSkin, 2, Qt::SolidLine, Qt::RoundCap));
    for (qreal y : {20.5, 23.0, 25.5}) p.drawLine(QPointF(6, y), QPointF(1.5, y + 0.5));
    p.drawLine(QPointF(8, 28.5), QPointF(4, 30.5));
}

void Logo(QPainter& p) {
    QFont font;
    font.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"),
                      QStringLiteral("DejaVu Serif")});
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(21);
    font.setBold(true);
    font.setItalic(true);
    // Widened to fill the picture, so the figure pushing it has its hands on the letters.
    const qreal natural = QFontMetricsF(font).horizontalAdvance(QStringLiteral("Tarnwick"));
    // The stretch is a percentage: a natural width of 80 gives 100 * 112 / 80 = 140. Aiming at 112
    // of the 116 pixels leaves room for the shadow. The clamp never narrows the letters and at
    // most doubles them, and the test avoids dividing by zero.
    if (natural > 0) font.setStretch(std::clamp(static_cast<int>(100 * 112 / natural), 100, 200));
    p.setFont(font);
    const QRectF box(0, -1, 116, 23);
    p.setPen(QColor(0xF0, 0xB0, 0x20));
    // The shadow, 1.5 pixels down and to the right, has to be painted before the letters.
    p.drawText(box.translated(1.5, 1.5), Qt::AlignCenter, QStringLiteral("Tarnwick"));
    p.setPen(QColor(0x12, 0x22, 0x78));
    p.drawText(box, Qt::AlignCenter, QStringLiteral("Tarnwick"));
}

void VersionNumber(QPainter& p) {
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("DejaVu Sans")});
    font.setPixelSize(14);
    font.setBold(true);
    p.setFont(font);
    p.setPen(kBlastRed);
    // The macro has to expand to a plain string literal for QStringLiteral. The text is centred,
    // and whatever does not fit in the 26 pixels is cut off on both sides.
    p.drawText(QRectF(0, -1, 26, 16), Qt::AlignCenter, QStringLiteral(TARNWICK_VERSION));
}

// Logical sizes, before the screen scale. The special cases repeat the sizes that the Cartoon
// constructor gives these pieces, so a change here needs the same change there.
QSize ArtSize(Art art) {
    switch (art) {
        case Art::Logo:
            return {116, 22};
        case Art::Version:
            return {26, 14};
        case Art::Hook:
            return {15, 274};
        case Art::Hand1:
        case Art::Hand2:
            return {80, 32};
        default:
            return {32, 32};
    }
}

// Expects a frame that ArtImage has checked. Two arrays mix subjects: frame 7 of Image5 is the
// burning figure, not a dog, and frame 0 of Image6 is the saucer, not a beam.
void Draw(QPainter& p, Picture picture) {
    switch (picture.art) {
        case Art::Empty:
            break;
        case Art::Logo:
            Logo(p);
            break;
        case Art::Version:
            VersionNumber(p);
            break;
        case Art::Image1:
            Pushing(p, picture.frame);
            break;
        case Art::Image2:
            Turning(p, picture.frame);
            break;
        case Art::Image3:
            Walking(p, picture.frame);
            break;
        case Art::Image4:
            Thrown(p, picture.frame);
            break;
        case Art::Image5:
            if (picture.frame == 7)
                Burning(p);
            else
                Dog(p, picture.frame);
            break;
        case Art::Image6:
            if (picture.frame == 0)
                Saucer(p);
            else
                BeamFrame(p, picture.frame);
            break;
        case Art::Image7:
            Explosion(p, picture.frame);
            break;
        case Art::Pulp:
            Pulp(p);
            break;
        case Art::Chain:
            ChainRing(p);
            break;
        case Art::Hook:
            RopeAndHook(p);
            break;
        case Art::Hand1:
            Arm(p, false);
            break;
        case Art::Hand2:
            Arm(p, true);
            break;
    }
}

}  // namespace

// The number of frames ArtImage accepts, counted from 0. Empty has none, so asking for it yields a
// null image; pictures outside the arrays have the single frame 0. A frame added to a drawing
// function can be reached only after its count is raised here.
int FrameCount(Art art) {
    switch (art) {
        case Art::Empty:
            return 0;
        case Art::Image1:
            return 4;
        case Art::Image2:
            return 7;
        case Art::Image3:
            return 4;
        case Art::Image4:
            return 5;
        case Art::Image5:
            return 8;
        case Art::Image6:
        case Art::Image7:
            return 4;
        default:
            return 1;
    }
}

QImage ArtImage(Picture picture, qreal devicePixelRatio) {
    if (picture.frame < 0 || picture.frame >= FrameCount(picture.art)) return {};
    // The pictures are drawn once per screen scale and kept.
    static QHash<quint64, QImage> drawn;
    // Picture, frame and scale get separate bits of the key, with the scale in hundredths in the
    // low 32: 1.25 is stored as 125. Scales that agree in those hundredths share an image.
    const quint64 key = (quint64(picture.art) << 40) | (quint64(picture.frame) << 32) |
                        quint64(devicePixelRatio * 100);
    if (auto it = drawn.constFind(key); it != drawn.constEnd()) return *it;
    const QSize size = ArtSize(picture.art);
    // The image is made in device pixels: 32 x 32 at a scale of 1.25 becomes 40 x 40. Setting the
    // ratio next lets the painter go on using the 32 x 32 coordinates.
    QImage image(size * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    // A new QImage holds undefined pixels, so it has to be cleared before anything is painted.
    image.fill(Qt::transparent);
    {
        // The block ends the painter before the image is copied into the store and returned.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // Image4's fifth frame is never shown; it repeats the last flight frame.
        Draw(p, picture.art == Art::Image4 ? Picture{picture.art, std::min(picture.frame, 3)}
                                           : picture);
    }
    drawn.insert(key, image);
    return image;
}

}  // namespace tarnwick::skelder
