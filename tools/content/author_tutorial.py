#!/usr/bin/env python3
"""Writes the hard tutorial's template, assets/templates/tutorial/SkinTutorialCanv.json: its nine
stages of steps, their pointers, the stage restores and the skip button.

Each pointer is an arrow (icons/tutorial/pointer_*, drawn by make_icons.py) whose tip touches the
button the player is to press next; the tip positions below are read off the screens' templates
in the 1280 x 720 reference layout (y up from the bottom). A step's pointer shows that arrow while
its screen is the one on display, and on the other screens of the tutorial's road an arrow at the
button that leads back towards it (ROUTES), so that a player who wanders off always sees the way
on; the screens beside the road (the shop, the quests, the settings, the popups) share one set of
arrows at their way back (LEAVE). Some arrows find their button by path and follow it (FOLLOW).
Nothing of a step shows over a race's controls; the skip button is hidden during races and sits low
on the right in the menu. The lost race's caption types itself out under the race's progress strip.

Run it again after changing it (it is idempotent):

    tools/content/author_tutorial.py [ASSETS_DIR]
"""
import json
import os
import sys

ASSETS = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..', 'assets')
OUT = os.path.join(ASSETS, 'templates', 'tutorial', 'SkinTutorialCanv.json')
W, H = 1280, 720
POINTER = 64  # the arrow's size on screen

# The buttons the pointers show: the screen they are on (the arrow shows only while that screen
# is the one on display), the arrow's tip, the way it points, and the screen corner (or centre)
# the button is anchored to, so that the arrow follows it on any aspect ratio.
TARGETS = {
    'lobby_campaign': ('Lobby', (354, 420), 'left', 'centre'),            # Lobby/CampaignButton
    'campaign_continue': ('Compaingns', (640, 114), 'down', 'bottom'),    # Compaingns/ContinueButton
    'campaign_close': ('Compaingns', (194, 70), 'left', 'bottom_left'),   # Compaingns/CloseButton
    'campaign_garage': ('Compaingns', (85, 640), 'up', 'top_left'),       # .../TopLeftPanel/GarageItem
    'campaign_quests': ('Compaingns', (235, 640), 'up', 'top_left'),      # .../TopLeftPanel/QuestItem
    'selectcar_start': ('SelectCar', (1100, 144), 'down', 'bottom_right'),  # SelectCar/StartButton
    'selectcar_back': ('SelectCar', (80, 616), 'up', 'top_left'),         # .../TopLeftPanel/BackItem
    'workspace_part1': ('Workspace', (160, 380), 'down', 'centre'),       # .../CarUpgrade/Parts/Part1
    'workspace_quickstart': ('Workspace', (462, 70), 'left', 'centre'),   # .../CarUpgrade/QuickStart
    'workspace_home': ('Workspace', (645, 626), 'up', 'centre'),          # Workspace/UI/HomeButton
    'workspace_skins': ('Workspace', (810, 618), 'up', 'top_right'),      # .../TopRightPanel/SkinsItem
    'win_take': ('WinReward', (804, 170), 'left', 'centre'),              # WinReward/Panel/TakeButton
    'lose_close': ('LooseReward', (1045, 634), 'down', 'centre'),         # LooseReward/Panel/CloseButton
    'new_car_take': ('PopupNewcarOpen', (640, 230), 'down', 'centre'),    # the new-car popup's take
}
# The car and the skin of the skins' stage (the skin the new player owns, shown by the stage's
# popup; NewSkinStep's). The skins list names its items "Skin" and the skin's number on the car,
# and reports a selected or equipped skin by car and skin, as the stage's steps name them: the
# names are the list's (Menu::Workspace::Skins::SkinReport), and tests/garage/skins_test.cpp
# fails when this template's names, car, skin or paths disagree with the list and the stand.
SKIN_CAR, NEW_SKIN_ID = 1, 1
NEW_SKIN = 'Workspace/UI/Skins/List/Viewport/Content/Skin%d' % NEW_SKIN_ID
# The stage's car standing on the workspace's stand (its car template, Car_Ram01, is the Rhino's):
# the list's arrows show only then, since a list shown for another car holds another car's skins
# under the same names.
SKIN_CAR_ON_STAND = 'WorkspaceStand(Clone)/Car_Ram01(Clone)'


def skin_report(what):
    return 'car%dSkin%d%s' % (SKIN_CAR, NEW_SKIN_ID, what)


# Buttons an arrow finds on its screen by path and follows wherever the screen lays them out: the
# screen, the paths (the first one on screen is taken), the side of the button the arrow stands
# on, pointing at it, and optionally a path that must be on screen as well for the arrow to show.
FOLLOW = {
    'newcontent_open': ('PopupOpenNewContent', ['PopupOpenNewContent/Panel/Buttons/OpenButton'], 'above'),
    'garage_back': ('Garage', ['Garage/TopLeftPanel/BackItem'], 'below'),
    # The player's first car, the Rhino, wherever the garage's sort puts its tile (a car with more
    # stars comes first): the arrow over the tile's upper half, its tip on the car's picture.
    'garage_first_car': ('Garage', ['Garage/Cars/Viewport/Content/Car1'], 'above'),
    # The lobby's garage tile, at the screen's right edge: the arrow stands left of it.
    'lobby_garage': ('Lobby', ['Lobby/GarageButton'], 'left'),
    # The campaign choice (the title, drawn as the button it is): the arrow below it, pointing up.
    'campaign_title': ('Compaingns', ['Compaingns/Title'], 'below'),
    # The part panel's build button, only while the panel is open (else the slot that opens it).
    'workspace_build': ('Workspace', ['Workspace/UI/Content/CarUpgrade/Panels/PartCraftPanel/UpButton'], 'above'),
    # The new skin's tile of the skins list (only while the list is open on the stage's car, else
    # the skins item that opens it), the arrow right of it, clear of the tile above and of the car
    # on the stand; and the list's equip button only while that skin is the one selected (its glow
    # shows) on that car, else the tile.
    'skins_new': ('Workspace', [NEW_SKIN], 'right', [SKIN_CAR_ON_STAND]),
    'skins_equip': ('Workspace', ['Workspace/UI/Skins/EquipButton'], 'above',
                    [SKIN_CAR_ON_STAND, NEW_SKIN + '/Glow']),
}
# The way off every other screen a player can reach from the road (its back item, its close or
# take button), back to whatever lies under it: (screen, paths, side). Every step shares these
# arrows (LeavePointer); they show while the step's own pointer shows none.
LEAVE = [
    ('Shop', ['Shop/TopLeftPanel/BackItem'], 'below'),
    ('TextQuest', ['TextQuest/TopLeftPanel/BackItem'], 'below'),
    ('Mail', ['Mail/TopLeftPanel/BackItem'], 'below'),
    ('Achievement', ['Achievement/TopLeftPanel/BackItem'], 'below'),
    ('Friends', ['Friends/TopLeftPanel/BackItem'], 'below'),
    ('Events', ['Events/TopLeftPanel/BackItem'], 'below'),
    ('Marathon', ['Marathon/InfoPanel/CloseButton', 'Marathon/TopLeftPanel/BackItem'], 'below'),
    ('AutoRace', ['AutoRace/TopLeftPanel/BackItem'], 'below'),
    ('Tournament', ['Tournament/TopLeftPanel/BackItem'], 'below'),
    ('SearchLoot', ['SearchLoot/TopLeftPanel/BackItem'], 'below'),
    ('PopupInfo', ['PopupInfo/Panel/OkButton'], 'above'),
    ('Settings', ['Settings/Avatars/CloseButton', 'Settings/LanguagePopup/CloseButton', 'Settings/Content/CloseButton'],
     'left'),
    ('PopupChangeName', ['PopupChangeName/Panel/CloseButton'], 'left'),
    ('PopupGiftCode', ['PopupGiftCode/Panel/CloseButton'], 'left'),
    ('PopupInviteFriend', ['PopupInviteFriend/Panel/CloseButton'], 'left'),
    ('PopupRateGame', ['PopupRateGame/Panel/CloseButton'], 'left'),
    ('PopupShopBigBunner', ['PopupShopBigBunner/Panel/CloseButton'], 'left'),
    ('PopupShopSmallBunner', ['PopupShopSmallBunner/Panel/CloseButton'], 'left'),
    ('PopupAdsReward', ['PopupAdsReward/Panel/CloseButton'], 'left'),
    ('PopupFuelChestReward', ['PopupFuelChestReward/Panel/CloseButton'], 'left'),
    ('PopupFuelEmpty', ['PopupFuelEmpty/Panel/CloseButton'], 'left'),
    ('PopupInstantlyRace', ['PopupInstantlyRace/Panel/CloseButton'], 'left'),
    ('PopupMissionHeroTryReset', ['PopupMissionHeroTryReset/Panel/CloseButton'], 'left'),
    ('PopupEventCarsRequire', ['PopupEventCarsRequire/Panel/CloseButton'], 'left'),
    ('PopupEventReward', ['PopupEventReward/Panel/CloseButton'], 'left'),
    ('PopupPossibleReward', ['PopupPossibleReward/Panel/CloseButton'], 'above'),
    ('PopupSoftDownloadNewVersion', ['PopupSoftDownloadNewVersion/Panel/CloseButton'], 'above'),
    ('HalloweenPopup', ['PopupHalloween/Panel/CloseButton'], 'left'),
    ('PopupEmptyCurrency', ['PopupEmptyCurrency/Panel/ContinueButton'], 'above'),
    ('PopupConfirmation', ['PopupConfirmation/Panel/NoButton'], 'above'),
    ('PopupChestOpen', ['PopupChestOpen/Panel/Study2/TakeButton'], 'above'),
    ('PopupReward', ['PopupReward/Panel/TakeButton'], 'above'),
    ('PopupOpenNewContent', ['PopupOpenNewContent/Panel/Buttons/ContinueButton'], 'above'),
    ('PopupLevelUp', ['PopupLevelUp/Panel/ContinueButton'], 'above'),
    ('PopupShareReward', ['PopupShareReward/Panel/TakeButton'], 'above'),
]
FOLLOW.update({'leave_' + screen: (screen, paths, side) for screen, paths, side in LEAVE})
# Followed arrows whose tip goes into their button rather than touching its edge, by how far (canvas
# units): the car tile's upper edge lies under the garage's power and sort row.
FOLLOW_INSIDE = {'garage_first_car': 80}
# The arrow of a side: the way it points.
SIDE_WAY = {'above': 'down', 'below': 'up', 'left': 'right', 'right': 'left'}
# The object each placed arrow points at, by its path from the scene root: the state report names
# it, so that a scripted run can follow the arrows as a player does (a followed arrow names the
# path it follows).
OBJECTS = {
    'lobby_campaign': 'Lobby/CampaignButton',
    'campaign_continue': 'Compaingns/ContinueButton',
    'campaign_close': 'Compaingns/CloseButton',
    'campaign_garage': 'Compaingns/TopLeftPanel/GarageItem',
    'campaign_quests': 'Compaingns/TopLeftPanel/QuestItem',
    'selectcar_start': 'SelectCar/StartButton',
    'selectcar_back': 'SelectCar/TopLeftPanel/BackItem',
    'workspace_part1': 'Workspace/UI/Content/CarUpgrade/Parts/Part1',
    'workspace_quickstart': 'Workspace/UI/Content/CarUpgrade/QuickStart',
    'workspace_home': 'Workspace/UI/HomeButton',
    'workspace_skins': 'Workspace/UI/TopRightPanel/SkinsItem',
    'win_take': 'WinReward/Panel/TakeButton',
    'lose_close': 'LooseReward/Panel/CloseButton',
    'new_car_take': 'PopupNewcarOpen/Panel/TakeButton',
}
assert set(OBJECTS) == set(TARGETS), 'every arrow names the object it points at: %s' % (set(TARGETS) ^ set(OBJECTS))

ANCHORS = {'centre': (0.5, 0.5), 'bottom': (0.5, 0), 'bottom_right': (1, 0), 'bottom_left': (0, 0),
           'top_left': (0, 1), 'top_right': (1, 1), 'top': (0.5, 1)}

# The pivot that puts the tip on the given point, by direction.
PIVOTS = {'down': (0.5, 0), 'up': (0.5, 1), 'left': (0, 0.5), 'right': (1, 0.5)}

# The tutorial's road between the menu's screens: (screen, button, the screen it leads to); a
# result screen's button leads back to whatever lies under it. A step whose screen is not on
# display points, on each of these screens, at the first button of the shortest way back.
ROUTES = [
    ('Lobby', 'lobby_campaign', 'Compaingns'),
    ('Lobby', 'lobby_garage', 'Garage'),
    ('Compaingns', 'campaign_continue', 'SelectCar'),
    ('Compaingns', 'campaign_garage', 'Garage'),
    ('Compaingns', 'campaign_close', 'Lobby'),
    ('SelectCar', 'selectcar_back', 'Compaingns'),
    ('Garage', 'garage_first_car', 'Workspace'),
    ('Workspace', 'workspace_home', 'Lobby'),
    ('WinReward', 'win_take', '*'),
    ('LooseReward', 'lose_close', '*'),
    ('PopupNewcarOpen', 'new_car_take', '*'),
    # The garage's back item goes back to the screen it was opened from: the lobby or the campaign
    # (never to a race's result, which only a race brings).
    ('Garage', 'garage_back', 'Lobby'),
    ('Garage', 'garage_back', 'Compaingns'),
]
LEAVE_SCREENS = {screen for screen, _, _ in LEAVE}
SCREENS = sorted(({r[0] for r in ROUTES} | {t[0] for t in TARGETS.values()} |
                  {t[0] for t in FOLLOW.values()}) - LEAVE_SCREENS)


def screen_of(target):
    """The screen a button is on."""
    return FOLLOW[target][0] if target in FOLLOW else TARGETS[target][0]


def object_of(target):
    """The path of the button an arrow points at (a followed arrow's first path)."""
    return FOLLOW[target][1][0] if target in FOLLOW else OBJECTS[target]


def way_back(start, goal):
    """The first button of the shortest way from one screen to another (None: no way)."""
    frontier, seen = [(start, None)], {start}
    while frontier:
        nxt = []
        for screen, first in frontier:
            for src, button, dst in ROUTES:
                if src != screen:
                    continue
                for to in (SCREENS if dst == '*' else [dst]):
                    if to in seen:
                        continue
                    hop = first or button
                    if to == goal:
                        return hop
                    seen.add(to)
                    nxt.append((to, hop))
        frontier = nxt
    return None


def fill():
    return {'type': 'RectTransform', 'anchorMin': [0, 0], 'anchorMax': [1, 1], 'anchoredPosition': [0, 0],
            'sizeDelta': [0, 0], 'pivot': [0.5, 0.5]}


def arrow(target, name):
    if target in FOLLOW:
        _, paths, side = FOLLOW[target][:3]
        way = SIDE_WAY[side]
        # Placed on its button each frame; the tip touches the middle of the button's edge.
        follow = {'type': 'Menu::Tutorial::PointAt', 'targets': paths, 'side': side,
                  'gap': -FOLLOW_INSIDE.get(target, 0)}
        if len(FOLLOW[target]) > 3:
            follow['while'] = FOLLOW[target][3]
        place = [{'type': 'RectTransform', 'anchorMin': [0, 0], 'anchorMax': [0, 0], 'anchoredPosition': [0, 0],
                  'sizeDelta': [POINTER, POINTER], 'pivot': list(PIVOTS[way])}, follow]
    else:
        _, (x, y), way, corner = TARGETS[target]
        ax, ay = ANCHORS[corner]
        place = [{'type': 'RectTransform', 'anchorMin': [ax, ay], 'anchorMax': [ax, ay],
                  'anchoredPosition': [x - ax * W, y - ay * H], 'sizeDelta': [POINTER, POINTER],
                  'pivot': list(PIVOTS[way])}]
    return {'name': name, 'components': [
        *place,
        {'type': 'Image', 'sprite': 'icons/tutorial/pointer_' + way, 'color': [1, 1, 1, 1], 'raycastTarget': False},
        # A slow pulse about the tip; unscaled, so it keeps its pace however the game's clock runs.
        {'type': 'Animator', 'defaultState': 'Pulse', 'unscaledTime': True, 'states': [
            {'name': 'Pulse', 'length': 0.9, 'loop': True,
             'tracks': [{'property': 'scale', 'keys': [[0, 1], [0.45, 1.18], [0.9, 1]]}]}]}]}


def race_hint(key):
    """A caption over the race, right under its progress strip: clear of the pedals and the pause,
    of the car's name label and of the start light. It draws above the race's dashboard and shows
    only while no race window (line-up, pause, finish) is up; its text types itself out."""
    return {'name': 'RaceHint', 'components': [
        {'type': 'RectTransform', 'anchorMin': [0.5, 1], 'anchorMax': [0.5, 1], 'anchoredPosition': [0, -72],
         'sizeDelta': [880, 76], 'pivot': [0.5, 1]},
        {'type': 'Canvas', 'overrideSorting': True, 'sortingLayer': 'UI', 'sortingOrder': 29},
        {'type': 'Image', 'color': [0.08, 0.09, 0.12, 0.8], 'raycastTarget': False, 'sprite': 'ui/race/button'}],
        # The text keeps clear of the band's rounded ends: two lines in every language.
        'children': [{'name': 'Label', 'components': [
            dict(fill(), sizeDelta=[-96, 0]),
            {'type': 'Text', 'text': key, 'fontSize': 24, 'color': [1, 0.93, 0.55, 1],
                     'alignment': 'MiddleCenter', 'raycastTarget': False},
            {'type': 'Menu::Tutorial::Teacher'}]}]}


def pointer(targets, race=None):
    """The step's pointer: the arrow of each target on its own screen (the first target that a
    screen holds wins; after an arrow that follows its button, which stands aside while that
    button is not on screen, the next target of the same screen, the button that leads to it), on
    every other screen of the road the way back to the first target that can be reached from
    there, and a caption while a race runs."""
    views, arrows, objects = [], [], []
    may_stand_aside = {}
    for t in targets:
        view = screen_of(t)
        if view not in views or may_stand_aside[view]:
            name = 'Arrow' + view + ('' if view not in views else str(views.count(view) + 1))
            views.append(view)
            arrows.append(arrow(t, name))
            objects.append(object_of(t))
            may_stand_aside[view] = t in FOLLOW
    for screen in SCREENS:
        if screen in views:
            continue
        for t in targets:
            hop = way_back(screen, screen_of(t))
            if hop:
                views.append(screen)
                arrows.append(arrow(hop, 'Way' + screen))
                objects.append(object_of(hop))
                break
    if race:
        views.append('Race')
        arrows.append(race_hint(race))
        objects.append('')  # a caption, no arrow
    return {'name': 'Pointer', 'active': False,
            'components': [fill(), {'type': 'Menu::Tutorial::PointerOnView', 'views': views, 'targets': objects}],
            'children': arrows}


def step(name, kind, targets=(), skip=True, race_hint_key=None, race_fuel=None, hidden_activator=False,
         race_result=False, reported_by=(), **values):
    """race_result: the step waits for a race's result (the win screen's take, the lose screen's
    close), so the controls on the way into a race do not complete it. reported_by: the names of
    the screens' reports that complete it (and only those); such a report made ahead of its step
    moves the tutorial on past that step."""
    comp = {'type': kind, 'timeShow': 1, 'isSkipAvailable': skip}
    if race_result:
        comp['waitsForRaceResult'] = True
    if reported_by:
        comp['reportedBy'] = list(reported_by)
    comp.update(values)
    components = [fill(), comp]
    children = []
    if isinstance(targets, str):
        targets = (targets,)
    if targets or race_hint_key:
        comp['activator'] = 'Pointer'
        children.append(pointer(list(targets), race_hint_key))
    elif hidden_activator:
        # Menu-ready kinds only wait for the menu when they have an activator; this one stays empty.
        comp['activator'] = 'Pointer'
        children.append({'name': 'Pointer', 'active': False, 'components': [fill()]})
    if race_fuel is not None:
        # The race run while this step is current gets no more fuel than this.
        components.append({'type': 'Menu::Tutorial::TutorialRaceRules', 'fuel': race_fuel})
    node = {'name': name, 'active': False, 'components': components}
    if children:
        node['children'] = children
    return node


EMPTY = 'Menu::Tutorial::Radudera::RaduderaEmptyStep'
WAIT = 'Menu::Tutorial::JustwaitStep'
SKIPPER = 'Menu::Tutorial::SkiperStageStep'
CAMPAIGN = 'Menu::Tutorial::NewSwampCompanyStep'
TAKE_CAR = 'Menu::Tutorial::TakeNewCarStep'
SWAMP, SNOW = 6, 2  # the car classes of stages 7 and 8
# The level of the first campaign race (stage 2): the main campaign's first.
MAIN_CAMPAIGN, FIRST_LEVEL = 8, 1

# The way into a campaign race and its win screen's take, from wherever the player is.
RACE_AGAIN = ('win_take', 'selectcar_start', 'campaign_continue')
# A new car's popup when it is up, else the next race.
CAR_OR_RACE = ('new_car_take',) + RACE_AGAIN

# The fuel of the lost race: about ten seconds on the gas pedal, a fifth of the shortest track.
LOST_RACE_FUEL = 10

# Stage by stage: its steps and its restore. Which screen reports which stage is fixed by the
# screens; the steps here follow the order in which a player meets those reports. A step that
# opens the workspace on a car does so on one the player owns by then: the workspace restore's
# car 5001 is nobody's, so stage 4 resumes through the build step's car 1 (the car of stage 3).
STAGES = [
    # 0: the first race, straight from start-up; its finish window reports the stage.
    ([step('RaceStart', 'Menu::Tutorial::Radudera::RaceStartRadudera', skip=False)], None),
    # 1: the win screen's take.
    ([step('TakeReward', EMPTY, 'win_take', skip=False, race_result=True)], 'WinStepRestore'),
    # 2: the first campaign race: the lobby's campaign button, the level, the start, the take. A
    # race left before its end leads back into it: only the win screen's take ends the stage, or
    # the level passed: the race's result has paid its reward, so a quit on the win screen before
    # its take goes on to stage 3 at the next start rather than into the next level's race.
    ([step('CampaignButton', 'Menu::Tutorial::Radudera::LobbyCompanyStep', 'lobby_campaign'),
      step('StartLevel', EMPTY, 'campaign_continue'),
      step('SelectCarStart', EMPTY, 'selectcar_start'),
      step('TakeReward', EMPTY, RACE_AGAIN, skip=False, race_result=True)],
     {'type': 'PassedLevelStageRestore', 'campaign': MAIN_CAMPAIGN, 'level': FIRST_LEVEL}),
    # 3: a first part: the garage from the campaign, the car, its first slot, the build. The
    # player may go his own way (the lobby's garage tile, the slot before the arrow stands on it):
    # each step names the report that completes it, so that the tutorial keeps up with him, and
    # the stage is done once the part is built, also when a restart comes between.
    ([step('GarageItem', 'Menu::Tutorial::ToGarageStep', ('campaign_garage', 'garage_first_car', 'workspace_part1'),
           reported_by=['garage']),
      step('CarTile', EMPTY, ('garage_first_car', 'workspace_part1'), reported_by=['carTile']),
      step('PartSlot', 'Menu::Tutorial::CloseBuildStep', 'workspace_part1', reported_by=['partSlot']),
      step('BuildPart', EMPTY, ('workspace_build', 'workspace_part1'), reported_by=['partBuilt'])],
     'BuiltPartStageRestore'),
    # 4: from the workspace back into the campaign and a race; after a restart the first step
    # opens the workspace on car 1 again.
    ([step('ToCampaign', 'Menu::Tutorial::CloseBuildStep', 'workspace_quickstart'),
      step('StartLevel', EMPTY, 'campaign_continue'),
      step('SelectCarStart', EMPTY, 'selectcar_start')], None),
    # 5: the first lost race: its tank is too small to reach the finish, which a caption says
    # during the race; then the lose screen's close. A player who still wins is led into another
    # race, and a restart skips the stage.
    ([step('CloseLose', WAIT, ('lose_close', 'selectcar_start'), race_hint_key='tutorial_lost_race_hint',
           race_fuel=LOST_RACE_FUEL, race_result=True),
      step('Skip', SKIPPER, stageNum=5)], 'WinStepRestore'),
    # 6: skins: the new-content popup, its open button (a game without the popup goes straight
    # on; a player who continues instead is led to the skins item from wherever he goes), the
    # skins item, choosing and equipping the new skin, then the next race. The list's steps wait
    # for the new skin: the old look chosen or equipped, or the list left and opened again, leaves
    # them where they are, with the arrow on the skins item while the list is closed, on the new
    # skin while another is selected, and on the equip button once it is. The stage is done once
    # the car wears the new skin, also when a restart comes between.
    ([step('NewSkin', 'Menu::Tutorial::NewSkinStep', ('newcontent_open', 'workspace_skins')),
      step('SkinsItem', EMPTY, 'workspace_skins'),
      step('SelectSkin', 'Menu::Tutorial::SelectSkinStep', ('skins_new', 'workspace_skins'),
           reported_by=[skin_report('Selected')]),
      step('EquipSkin', EMPTY, ('skins_equip', 'skins_new', 'workspace_skins'), reported_by=[skin_report('Equipped')]),
      # The quick start on the workspace; off it (the workspace left by its back), the way to the
      # campaign rather than back into the workspace.
      step('ToCampaign', EMPTY, ('campaign_continue', 'workspace_quickstart')),
      step('StartLevel', EMPTY, 'campaign_continue'),
      step('SelectCarStart', EMPTY, 'selectcar_start')],
     {'type': 'WornSkinStageRestore', 'carId': SKIN_CAR, 'skin': NEW_SKIN_ID}),
    # 7: a swamp car, which the won race's reward opens: the win screen's take and the new car's
    # take, in either order, then the swamp campaign (the choice counts at the stage's third
    # step). The car's step is done once the swamp car is the player's, so a restart after one of
    # the two (the win screen left before its take, whose reward the server has paid: the car's
    # popup comes at the next start; or the car taken: the restore then passes the first step)
    # goes on to the choice. Without the car the arrows lead to its popup when it is up, and into
    # the next race otherwise, whose win screen's take moves on.
    ([step('TakeReward', EMPTY, CAR_OR_RACE, skip=False),
      step('TakeCar', TAKE_CAR, CAR_OR_RACE, carType=SWAMP),
      step('SwampCampaign', CAMPAIGN, 'campaign_title')], 'LearnNewCompanyStepRestore'),
    # 8: a snow car, which the next won race's reward opens, the snow campaign (chosen at the
    # stage's third step) and the quests.
    ([step('TakeCar', TAKE_CAR, CAR_OR_RACE, carType=SNOW),
      step('Skip', SKIPPER, stageNum=8),
      step('SnowCampaign', CAMPAIGN, 'campaign_title'),
      step('Quests', 'Menu::Tutorial::ToQuestStep', 'campaign_quests')], 'LearnNewCompanyStepRestore'),
]


def leave_pointer():
    """The arrows off the screens beside the road, shared by every step: each shows on its screen
    while the current step shows its graphics and its own pointer has no arrow there."""
    screens = [screen for screen, _, _ in LEAVE]
    return {'name': 'LeavePointer', 'components': [
        fill(), {'type': 'Menu::Tutorial::PointerOnView', 'views': screens, 'forAnyStep': True,
                 'targets': [object_of('leave_' + screen) for screen in screens]}],
        'children': [arrow('leave_' + screen, 'Leave' + screen) for screen in screens]}


def skip_button():
    return {'name': 'SkipButton', 'active': False, 'components': [
        {'type': 'RectTransform', 'anchorMin': [1, 0], 'anchorMax': [1, 0], 'anchoredPosition': [-145, 4],
         'sizeDelta': [180, 36], 'pivot': [1, 0]},
        {'type': 'Image', 'color': [0.15, 0.15, 0.15, 0.85], 'raycastTarget': True, 'sprite': 'ui/race/button'},
        {'type': 'Button'}],
        'children': [{'name': 'Label', 'components': [
            fill(), {'type': 'LocalUIText', 'text': 'tutorial_skip', 'fontSize': 22, 'color': [1, 1, 1, 1],
                     'alignment': 'MiddleCenter', 'raycastTarget': False}]}]}


def template():
    stages, children = [], []
    for i, (steps, restore) in enumerate(STAGES):
        name = 'Stage%d' % i
        entry = {'steps': ['%s/%s' % (name, s['name']) for s in steps]}
        kids = list(steps)
        if restore:
            entry['restore'] = name + '/Restore'
            kids.append({'name': 'Restore', 'components': [restore if isinstance(restore, dict) else {'type': restore}]})
        stages.append(entry)
        children.append({'name': name, 'components': [fill()], 'children': kids})
    children.append(leave_pointer())
    children.append(skip_button())
    return {'name': 'SkinTutorialCanv', 'components': [
        # Over every screen and popup however far the menu's layer counter has gone (it sorts only
        # the "UI" and "UIWaterfall" layers), and under the story, the loading screen and the
        # system messages, which share this layer with higher orders.
        fill(), {'type': 'Canvas', 'sortingLayer': 'UIOverlay', 'sortingOrder': 90},
        {'type': 'CanvasScaler', 'uiScaleMode': 'ScaleWithScreenSize', 'referenceResolution': [W, H],
         'matchWidthOrHeight': 0.5},
        {'type': 'RaduderaTutorial', 'skipBtn': 'SkipButton', 'stages': stages}], 'children': children}


def main():
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, 'w') as f:
        json.dump(template(), f, indent=1)
        f.write('\n')
    print('wrote', OUT)


if __name__ == '__main__':
    main()
