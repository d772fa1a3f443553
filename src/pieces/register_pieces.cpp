/*
 * Gives the type registry the names of the piece components and of those members that can be
 * reached by name. registerPieceTypes is the entry point: it registers the dragged, turned and
 * displayed pieces itself and passes the same registry to registerMovingPieces for the rest. A
 * type's entries pair a string with a pointer to member, as field, state or op, the last for
 * methods. The strings stand on their own, so renaming a C++ member does not rename its key.
 */
#include "data/field_traits.h"
#include "anim/animator.h"
#include "physics/rigid_body.h"
#include "pieces/drag2.h"
#include "pieces/drag_drop.h"
#include "pieces/drag_to_rotate.h"
#include "pieces/mode_button_view.h"
#include "pieces/piece_highlight.h"
#include "pieces/portal_controller.h"
#include "pieces/rotate_and_drag.h"
#include "pieces/rotate_mode_view.h"
#include "pieces/rotating.h"
#include "pieces/snap_to_place.h"
#include "pieces/camera_shake.h"
#include "pieces/child_detach.h"
#include "pieces/circle_that_drop.h"
#include "pieces/drag_drop_moving.h"
#include "pieces/drag_drop_pendulum.h"
#include "pieces/fallen_objects.h"
#include "pieces/hit_vel_detection.h"
#include "pieces/laser_gun.h"
#include "pieces/made_dynamic.h"
#include "pieces/movement_support.h"
#include "pieces/pendulum.h"
#include "pieces/projectile.h"
#include "render/sprite_renderer.h"
#include "ui/image.h"

namespace stepwise {

namespace {

// The pieces that move, shoot and fall on their own.
void registerMovingPieces(sw::TypeRegistry& types) {
    // A pointer to member obeys access control, so making one of these members private, without a
    // friend declaration, stops the build here.
    sw::registerType<DragDropMoving>(types, "DragDropMoving")
        .field("speed", &DragDropMoving::speed)
        .field("initialPos", &DragDropMoving::initialPos)
        .field("initialPosInVector", &DragDropMoving::initialPosInVector)
        .op("Rotate", &DragDropMoving::Rotate);
    sw::registerType<DragDropPendulum>(types, "DragDropPendulum")
        .state("timer", &DragDropPendulum::timer)
        .state("speed", &DragDropPendulum::speed)
        .state("phase", &DragDropPendulum::phase);
    sw::registerType<Pendulum>(types, "Pendulum")
        .field("body2D", &Pendulum::body2D)
        .field("leftPushRange", &Pendulum::leftPushRange)
        .field("rightPushRange", &Pendulum::rightPushRange)
        .field("velocityThreshold", &Pendulum::velocityThreshold)
        .op("Push", &Pendulum::Push);
    sw::registerType<MovementSupport>(types, "MovementSupport")
        .field("waypoints", &MovementSupport::waypoints)
        .state("current", &MovementSupport::current)
        .field("speed", &MovementSupport::speed)
        .state("WPradius", &MovementSupport::WPradius);
    // initialPosInVector is state here but a field in DragDropMoving and LaserGun, so an entry
    // copied between these types may land in the wrong group.
    sw::registerType<ChildDetach>(types, "ChildDetach")
        .field("initialPos", &ChildDetach::initialPos)
        .state("initialPosInVector", &ChildDetach::initialPosInVector);

    // The key projectile names a member of LaserGun; the class projectile, registered next, is a
    // separate thing with the same name.
    sw::registerType<LaserGun>(types, "LaserGun")
        .field("projectile", &LaserGun::projectile)
        .field("shotPoint", &LaserGun::shotPoint)
        .field("camAnim", &LaserGun::camAnim)
        .state("timeBtwShots", &LaserGun::timeBtwShots)
        .field("startTimeBtwShots", &LaserGun::startTimeBtwShots)
        .field("initialPos", &LaserGun::initialPos)
        .field("initialPosInVector", &LaserGun::initialPosInVector)
        .field("laserShotSFX", &LaserGun::laserShotSFX)
        .state("SFXSoundVolume", &LaserGun::SFXSoundVolume);
    // The four fields are inherited, so &projectile::speed has the type float BoltFlight::*, and
    // field() must accept a pointer to a member of a base class. start() passes the string
    // "DestroyProjectile" to invoke, so that string and the key of the op have to change together.
    sw::registerType<projectile>(types, "projectile")
        .field("speed", &projectile::speed)
        .field("lifeTime", &projectile::lifeTime)
        .field("distance", &projectile::distance)
        .field("whatIsSolid", &projectile::whatIsSolid)
        .op("DestroyProjectile", &projectile::DestroyProjectile);
    // ProjectileRight shares the base BoltFlight with projectile but does not derive from it. A
    // value added to BoltFlight therefore needs an entry under both types.
    sw::registerType<ProjectileRight>(types, "ProjectileRight")
        .field("speed", &ProjectileRight::speed)
        .field("lifeTime", &ProjectileRight::lifeTime)
        .field("distance", &ProjectileRight::distance)
        .field("whatIsSolid", &ProjectileRight::whatIsSolid)
        .op("DestroyProjectile", &ProjectileRight::DestroyProjectile);

    sw::registerType<CircleThatDrop>(types, "CircleThatDrop")
        .field("cameraShake", &CircleThatDrop::cameraShake)
        .field("collisionVFX", &CircleThatDrop::collisionVFX)
        .field("collisonSFX", &CircleThatDrop::collisonSFX)
        .state("SFXSoundVolume", &CircleThatDrop::SFXSoundVolume);
    sw::registerType<CameraShake>(types, "CameraShake");
    sw::registerType<FallenObjects>(types, "FallenObjects")
        .state("myRigidBody2D", &FallenObjects::myRigidBody2D)
        .op("MakeDynamic", &FallenObjects::MakeDynamic);
    sw::registerType<MadeDynamic>(types, "MadeDynamic")
        .field("playerPos", &MadeDynamic::playerPos)
        .field("dynamicPos1", &MadeDynamic::dynamicPos1)
        .state("dynamicPos1X", &MadeDynamic::dynamicPos1X)
        .state("playerPosX", &MadeDynamic::playerPosX);
    sw::registerType<HitVelDetection>(types, "HitVelDetection");
}

}  // namespace

// A new piece type needs an entry here or in registerMovingPieces, and its header included above,
// because taking a pointer to member needs the complete class.
void registerPieceTypes(sw::TypeRegistry& types) {
    // Pieces the player drags, turns and drops; portals.
    sw::registerType<DragDrop>(types, "DragDrop")
        .field("correctForm", &DragDrop::correctForm)
        .field("areaMin", &DragDrop::areaMin)
        .field("areaMax", &DragDrop::areaMax)
        .state("moving", &DragDrop::moving)
        .state("drag", &DragDrop::drag)
        .state("startPosX", &DragDrop::startPosX)
        .state("startPosY", &DragDrop::startPosY)
        .op("NoDrag", &DragDrop::NoDrag)
        .op("Drag", &DragDrop::Drag);

    sw::registerType<Drag2>(types, "Drag2")
        .state("deltaX", &Drag2::deltaX)
        .state("deltaY", &Drag2::deltaY)
        .state("rb", &Drag2::rb)
        .state("moveAllowed", &Drag2::moveAllowed);

    sw::registerType<DragToRotate>(types, "DragToRotate")
        .state("rotate", &DragToRotate::rotate)
        .state("mPrevPos", &DragToRotate::mPrevPos)
        .state("mPosDelta", &DragToRotate::mPosDelta)
        .op("Rotate", &DragToRotate::Rotate)
        .op("NoRotate", &DragToRotate::NoRotate);

    // There is no mode value to register: the two ops write DragDrop::drag and
    // DragToRotate::rotate, as opposites, and the mode lives in those flags.
    sw::registerType<RotateAndDrag>(types, "RotateAndDrag")
        .op("RotateNoDrag", &RotateAndDrag::RotateNoDrag)
        .op("DragNoRotate", &RotateAndDrag::DragNoRotate);

    sw::registerType<Rotating>(types, "Rotating").field("speed", &Rotating::speed);

    // The delay has no entry: it is a static constexpr 0.5 s, the same for every portal.
    // Teleport() tests Portal and Player after the wait, so with either one empty the sound is
    // still asked for but nobody moves.
    sw::registerType<PortalController>(types, "PortalController")
        .field("Portal", &PortalController::Portal)
        .field("Player", &PortalController::Player)
        .field("PortalSFX", &PortalController::PortalSFX)
        .state("SFXSoundVolume", &PortalController::SFXSoundVolume);

    // What the player sees of the pieces: outlines, the snap of a near miss, the mode in force.
    sw::registerType<PieceHighlight>(types, "PieceHighlight")
        .field("outline", &PieceHighlight::outline)
        .field("idleColor", &PieceHighlight::idleColor)
        .field("hoverColor", &PieceHighlight::hoverColor)
        .field("heldColor", &PieceHighlight::heldColor);

    // With the default radius 0.6 and angleTolerance 10, a piece let go 0.5 units away and 8
    // degrees off settles, while one 12 degrees off stays. The turn is measured the short way
    // round: 359 degrees against 1 counts as 2. An empty target turns the snap off.
    sw::registerType<SnapToPlace>(types, "SnapToPlace")
        .field("target", &SnapToPlace::target)
        .field("radius", &SnapToPlace::radius)
        .field("angleTolerance", &SnapToPlace::angleTolerance);

    sw::registerType<RotateModeView>(types, "RotateModeView").field("indicator", &RotateModeView::indicator);

    sw::registerType<ModeButtonView>(types, "ModeButtonView")
        .field("image", &ModeButtonView::image)
        .field("rotateMode", &ModeButtonView::rotateMode)
        .field("activeColor", &ModeButtonView::activeColor)
        .field("idleColor", &ModeButtonView::idleColor)
        .field("marker", &ModeButtonView::marker);

    registerMovingPieces(types);
}

}  // namespace stepwise
