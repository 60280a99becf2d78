#!/usr/bin/env python3
"""Writes the hard tutorial's template, assets/templates/tutorial/SkinTutorialCanv.json: its nine
stages of steps, their pointers, the stage restores and the skip button.

Each pointer is an arrow (icons/tutorial/pointer_*, drawn by make_icons.py) whose tip touches the
button the player is to press next; the tip positions below are read off the screens' templates
in the 1280 x 720 reference layout (y up from the bottom). Steps that are current while a race
runs have no pointer and no skip button, so that nothing covers the race's own controls. The
skip button sits low on the right, where no menu screen has a control.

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
    'campaign_garage': ('Compaingns', (85, 640), 'up', 'top_left'),       # .../TopLeftPanel/GarageItem
    'campaign_quests': ('Compaingns', (235, 640), 'up', 'top_left'),      # .../TopLeftPanel/QuestItem
    'campaign_title': ('Compaingns', (640, 578), 'down', 'centre'),       # the campaign choice
    'selectcar_start': ('SelectCar', (1100, 144), 'down', 'bottom_right'),  # SelectCar/StartButton
    'garage_first_car': ('Garage', (130, 470), 'down', 'centre'),         # the first tile (the player's car)
    'workspace_part1': ('Workspace', (160, 380), 'down', 'centre'),       # .../CarUpgrade/Parts/Part1
    'workspace_build': ('Workspace', (1090, 144), 'down', 'centre'),      # .../PartCraftPanel/UpButton
    'workspace_quickstart': ('Workspace', (462, 70), 'left', 'centre'),   # .../CarUpgrade/QuickStart
    'workspace_skins': ('Workspace', (810, 618), 'up', 'top_right'),      # .../TopRightPanel/SkinsItem
    'skins_list': ('Workspace', (940, 400), 'down', 'centre'),            # the workspace's skin list
    'skins_equip': ('Workspace', (940, 150), 'down', 'centre'),           # the skin list's equip button
    'new_car_take': ('PopupNewcarOpen', (640, 230), 'down', 'centre'),    # the new-car popup's take
}
ANCHORS = {'centre': (0.5, 0.5), 'bottom': (0.5, 0), 'bottom_right': (1, 0), 'top_left': (0, 1),
           'top_right': (1, 1)}

# The pivot that puts the tip on the given point, by direction.
PIVOTS = {'down': (0.5, 0), 'up': (0.5, 1), 'left': (0, 0.5), 'right': (1, 0.5)}


def fill():
    return {'type': 'RectTransform', 'anchorMin': [0, 0], 'anchorMax': [1, 1], 'anchoredPosition': [0, 0],
            'sizeDelta': [0, 0], 'pivot': [0.5, 0.5]}


def pointer(target):
    view, (x, y), way, corner = TARGETS[target]
    ax, ay = ANCHORS[corner]
    arrow = {'name': 'Arrow', 'components': [
        {'type': 'RectTransform', 'anchorMin': [ax, ay], 'anchorMax': [ax, ay],
         'anchoredPosition': [x - ax * W, y - ay * H], 'sizeDelta': [POINTER, POINTER], 'pivot': list(PIVOTS[way])},
        {'type': 'Image', 'sprite': 'icons/tutorial/pointer_' + way, 'color': [1, 1, 1, 1], 'raycastTarget': False},
        # A slow pulse about the tip; unscaled, so it keeps its pace however the game's clock runs.
        {'type': 'Animator', 'defaultState': 'Pulse', 'unscaledTime': True, 'states': [
            {'name': 'Pulse', 'length': 0.9, 'loop': True,
             'tracks': [{'property': 'scale', 'keys': [[0, 1], [0.45, 1.18], [0.9, 1]]}]}]}]}
    return {'name': 'Pointer', 'active': False,
            'components': [fill(), {'type': 'Menu::Tutorial::PointerOnView', 'view': view}], 'children': [arrow]}


def step(name, kind, target=None, skip=True, hidden_activator=False, **values):
    comp = {'type': kind, 'timeShow': 1, 'isSkipAvailable': skip}
    comp.update(values)
    children = []
    if target:
        comp['activator'] = 'Pointer'
        children.append(pointer(target))
    elif hidden_activator:
        # Menu-ready kinds only wait for the menu when they have an activator; this one stays empty.
        comp['activator'] = 'Pointer'
        children.append({'name': 'Pointer', 'active': False, 'components': [fill()]})
    node = {'name': name, 'active': False, 'components': [fill(), comp]}
    if children:
        node['children'] = children
    return node


EMPTY = 'Menu::Tutorial::Radudera::RaduderaEmptyStep'
WAIT = 'Menu::Tutorial::JustwaitStep'
SKIPPER = 'Menu::Tutorial::SkiperStageStep'
CAMPAIGN = 'Menu::Tutorial::NewSwampCompanyStep'

# Stage by stage: its steps and its restore. Which screen reports which stage is fixed by the
# screens; the steps here follow the order in which a player meets those reports.
STAGES = [
    # 0: the first race, straight from start-up; its finish window reports the stage.
    ([step('RaceStart', 'Menu::Tutorial::Radudera::RaceStartRadudera', skip=False)], None),
    # 1: the win screen's take (current during the race, so no pointer).
    ([step('TakeReward', EMPTY, skip=False)], 'WinStepRestore'),
    # 2: the first campaign race: the lobby's campaign button, the level, the start, the take.
    ([step('CampaignButton', 'Menu::Tutorial::Radudera::LobbyCompanyStep', 'lobby_campaign'),
      step('StartLevel', EMPTY, 'campaign_continue'),
      step('SelectCarStart', EMPTY, 'selectcar_start'),
      step('TakeReward', EMPTY, skip=False)], None),
    # 3: a first part: the garage from the campaign, the car, its first slot, the build.
    ([step('GarageItem', 'Menu::Tutorial::ToGarageStep', 'campaign_garage'),
      step('CarTile', EMPTY, 'garage_first_car'),
      step('PartSlot', 'Menu::Tutorial::CloseBuildStep', 'workspace_part1'),
      step('BuildPart', EMPTY, 'workspace_build')], None),
    # 4: from the workspace back into the campaign and a race.
    ([step('OpenWorkspace', 'WorkspaceOpenRestoreStep', hidden_activator=True),
      step('ToCampaign', EMPTY, 'workspace_quickstart'),
      step('StartLevel', EMPTY, 'campaign_continue'),
      step('SelectCarStart', EMPTY, 'selectcar_start')], None),
    # 5: the first lost race (or level-up); current during the race, so it shows nothing.
    ([step('CloseLose', WAIT, skip=False),
      step('Skip', SKIPPER, stageNum=5)], 'WinStepRestore'),
    # 6: skins: the new-content popup (its own picture is the pointer), the workspace's skins
    # item, choosing and equipping one, then the next race.
    ([step('NewSkin', 'Menu::Tutorial::NewSkinStep', hidden_activator=True),
      step('SkinsItem', EMPTY, 'workspace_skins'),
      step('SelectSkin', 'Menu::Tutorial::SelectSkinStep', 'skins_list'),
      step('EquipSkin', EMPTY, 'skins_equip'),
      step('ToCampaign', EMPTY, 'workspace_quickstart'),
      step('StartLevel', EMPTY, 'campaign_continue'),
      step('SelectCarStart', EMPTY, 'selectcar_start')], None),
    # 7: a swamp car: the take (during the race), the new car, the swamp campaign.
    ([step('TakeReward', EMPTY, skip=False),
      step('TakeCar', EMPTY, 'new_car_take'),
      step('SwampCampaign', CAMPAIGN, 'campaign_title')], 'LearnNewCompanyStepRestore'),
    # 8: a snow car, the snow campaign (chosen at the stage's third step) and the quests.
    ([step('TakeCar', EMPTY, 'new_car_take'),
      step('Skip', SKIPPER, stageNum=8),
      step('SnowCampaign', CAMPAIGN, 'campaign_title'),
      step('Quests', 'Menu::Tutorial::ToQuestStep', 'campaign_quests')], 'LearnNewCompanyStepRestore'),
]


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
            kids.append({'name': 'Restore', 'components': [{'type': restore}]})
        stages.append(entry)
        children.append({'name': name, 'components': [fill()], 'children': kids})
    children.append(skip_button())
    return {'name': 'SkinTutorialCanv', 'components': [
        fill(), {'type': 'Canvas', 'sortingLayer': 'UI', 'sortingOrder': 90},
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
