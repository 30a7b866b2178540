<?xml version="1.0" encoding="UTF-8"?>
<!-- The overlay a solved puzzle shows ("minigame_effect"). The form that
     holds it stands at (394, 384) of the 1024 x 768 screen, in front of
     every puzzle; the banner's middle is 118 units to the right of that, the
     screen's centre. It grows in ("appear"), holds ("working", which does
     not loop, so the overlay closes by itself) and fades ("disappear"). -->
<resources>
	<resource name="minigame_effect" type="scene_resource">
		<object name="banner" local="1 0 0 0 1 0 0 0 1 118 0 0">
			<geometry name="picture" model="minigame_banner" motion="minigame_banner_show">
				<add_motion name="appear" first="0" last="1" length="0.35"/>
				<add_motion name="working" first="1" last="2" length="1.2"/>
				<add_motion name="disappear" first="2" last="3" length="0.4"/>
			</geometry>
		</object>
	</resource>
</resources>
